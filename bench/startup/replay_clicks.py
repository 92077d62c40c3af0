#!/usr/bin/env python3
"""Replays a probe's clicks on the program itself and reads its memory.

    PROBE_XLOG=clicks.log probe_mirtale session        (on an X server)
    python3 bench/startup/replay_clicks.py clicks.log build/SUITE/ZELPHIA2/MIRTALE_12/MIRTALE_12

On the X server of DISPLAY (its own, of the probe's size: 1920x1080, 96
dpi), starts the program, waits for its window, then runs each logged
xdotool call at the time the probe ran it (counted from the first), so
that the program gets the same input by the same path as the probe. At
each of the probe's marks ("# round N") it prints the program's exact
resident memory (`round N rss_kb X`, Rss of /proc/PID/smaps_rollup), as
the probe printed its own, and at the end its peak (`peak_rss_kb X`): the
larger of Rss read every 20 ms and VmHWM, read at the same times and at
the end, each also on a line of its own (`polled_rss_kb`, `vmhwm_kb`).
Then it ends the program. The recordings last as
long as the probe's: the program records about the same pulses. Status 1
where the program ends before the log does.
"""
import os
import subprocess
import sys
import threading
import time


# A figure in kB of /proc/PID/NAME (the line that starts with FIELD); 0
# without one. Also read by scripts/measure-startup.sh.
def kilobytes(pid, name, field):
    try:
        with open(f"/proc/{pid}/{name}") as f:
            for line in f:
                if line.startswith(field):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def main():
    log, program = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    p = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = [0]
    hwm = [0]
    done = threading.Event()

    def poll():
        while not done.is_set():
            peak[0] = max(peak[0], kilobytes(p.pid, "smaps_rollup", "Rss:"))
            hwm[0] = max(hwm[0], kilobytes(p.pid, "status", "VmHWM:"))
            time.sleep(0.02)

    threading.Thread(target=poll, daemon=True).start()
    try:
        # The window up, then as long as the probe's first look at it.
        for _ in range(600):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid)],
                                   capture_output=True, text=True)
            if found.stdout.strip() or p.poll() is not None:
                break
            time.sleep(0.1)
        time.sleep(1.5)
        t0 = time.monotonic()
        with open(log) as lines:
            for line in lines:
                ms, *words = line.split()
                wait = t0 + int(ms) / 1000 - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
                if p.poll() is not None:
                    sys.exit(f"the program ended ({p.returncode}) before the log did")
                if words[0] == "#":
                    if words[1] == "round":
                        print(f"round {words[2]} rss_kb {kilobytes(p.pid, 'smaps_rollup', 'Rss:')}", flush=True)
                    continue
                subprocess.run(["xdotool"] + words, check=True)
        time.sleep(1.0)
        done.set()
        own = max(hwm[0], kilobytes(p.pid, "status", "VmHWM:"))
        print(f"polled_rss_kb {peak[0]}\nvmhwm_kb {own}\npeak_rss_kb {max(peak[0], own)}", flush=True)
    finally:
        done.set()
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


if __name__ == "__main__":
    main()
