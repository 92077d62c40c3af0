#!/usr/bin/env python3
"""Draws temps_res.svg, the picture of the resolving-time page.

One train of 15 pulses is shown three times: as it arrives, after a fixed
(non-paralysable) resolving time and after a cumulative (paralysable) one.
The counts written at the right are not typed in: they come from the two
dead-time rules applied to the pulse times below.

    python3 make_temps_res.py > temps_res.svg
"""

# Pulse times in pixels along the row, and the resolving time in pixels.
PULSES = [16, 26, 38, 77, 112, 123, 134, 149, 174, 186, 221, 245, 267, 309, 330]
TR = 30

X0 = 14          # left end of the rows
X1 = 366         # right end of the rows
W, H = 430, 270

ROWS = {          # baseline y of each row
    "train": 60,
    "fixe": 142,
    "cumul": 224,
}
PULSE_H = 30      # height of a pulse line
BOX_H = 20        # height of a resolving-time box

BLACK = "#000000"
MAGENTA = "#ff00ff"
RED = "#ff0000"
GREY = "#808080"
FONT = "Liberation Sans"


def fixed_rule(times, tr):
    """Fixed resolving time: a counted pulse opens a dead period tr long;
    pulses inside it are lost and do not prolong it.
    Returns the counted pulses and their boxes (start, end)."""
    counted, boxes, end = [], [], None
    for t in times:
        if end is None or t >= end:
            counted.append(t)
            end = t + tr
            boxes.append([t, end])
    return counted, boxes


def cumulative_rule(times, tr):
    """Cumulative (extendable) resolving time: every pulse, counted or lost,
    restarts the dead period from its own instant."""
    counted, boxes, end = [], [], None
    for t in times:
        if end is None or t >= end:
            counted.append(t)
            boxes.append([t, t + tr])
        else:
            boxes[-1][1] = t + tr
        end = t + tr
    return counted, boxes


def main():
    assert PULSES == sorted(PULSES) and len(PULSES) == 15
    fixe, fixe_boxes = fixed_rule(PULSES, TR)
    cumul, cumul_boxes = cumulative_rule(PULSES, TR)

    out = []
    o = out.append
    o('<?xml version="1.0" encoding="UTF-8"?>')
    o(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
      f'viewBox="0 0 {W} {H}" data-tr="{TR}">')
    o(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#ffffff"/>')

    # Dotted lines that carry each arriving pulse down to the lower rows,
    # broken under each row where its caption stands.
    for t in PULSES:
        for top, bottom in ((ROWS["train"] + 24, ROWS["fixe"]), (ROWS["fixe"] + 24, ROWS["cumul"])):
            o(f'<line class="guide" x1="{t}" y1="{top}" x2="{t}" y2="{bottom}" '
              f'stroke="{GREY}" stroke-width="1" stroke-dasharray="2,3"/>')

    # Resolving-time boxes.
    for cls, boxes, colour in (("tr-fixe", fixe_boxes, MAGENTA), ("tr-cumul", cumul_boxes, RED)):
        y = ROWS["fixe" if cls == "tr-fixe" else "cumul"] - BOX_H
        for a, b in boxes:
            o(f'<rect class="{cls}" x="{a}" y="{y}" width="{b - a}" height="{BOX_H}" '
              f'fill="{colour}" fill-opacity="0.35" stroke="{colour}" stroke-width="1.5"/>')

    # Base lines of the three rows.
    for y in ROWS.values():
        o(f'<line x1="{X0 - 6}" y1="{y}" x2="{X1}" y2="{y}" stroke="{BLACK}" stroke-width="1"/>')

    # Pulses: the whole train on top, the counted ones on the two lower rows.
    for cls, times, row in (("pulse", PULSES, "train"), ("count-fixe", fixe, "fixe"),
                            ("count-cumul", cumul, "cumul")):
        y = ROWS[row]
        for t in times:
            o(f'<line class="{cls}" x1="{t}" y1="{y}" x2="{t}" y2="{y - PULSE_H}" '
              f'stroke="{BLACK}" stroke-width="2.5"/>')

    # The resolving time, measured on the first fixed box.
    a, b = fixe_boxes[0]
    ym = ROWS["fixe"] - BOX_H - 14
    o(f'<line x1="{a}" y1="{ym}" x2="{b}" y2="{ym}" stroke="{MAGENTA}" stroke-width="1"/>')
    o(f'<path d="M{a},{ym} l5,-3 v6 z M{b},{ym} l-5,-3 v6 z" fill="{MAGENTA}"/>')
    o(f'<text x="{b + 4}" y="{ym + 4}" font-family="{FONT}" font-size="11" '
      f'fill="{MAGENTA}">TR</text>')

    # Captions under the rows, each in its colour, and the counts at the right.
    # Each count has its own label above it: the pulses of the top row
    # arrive, those of the two lower rows are counted.
    captions = (
        ("train", "Impulsions arrivant sur la chaîne", BLACK, "n-train", len(PULSES), "arrivées"),
        ("fixe", "Après un T.R. de type FIXE", MAGENTA, "n-fixe", len(fixe), "comptées"),
        ("cumul", "Après un T.R. de type CUMULATIF", RED, "n-cumul", len(cumul), "comptées"),
    )
    for row, text, colour, ident, n, what in captions:
        y = ROWS[row]
        o(f'<text x="{X0 - 6}" y="{y + 17}" font-family="{FONT}" font-size="14" '
          f'fill="{colour}">{text}</text>')
        o(f'<text class="count-label" x="{(X1 + W) // 2}" y="{y - 36}" font-family="{FONT}" font-size="12" '
          f'text-anchor="middle" fill="{colour}">{what}</text>')
        o(f'<text id="{ident}" x="{(X1 + W) // 2}" y="{y - 8}" font-family="{FONT}" '
          f'font-size="24" font-weight="bold" text-anchor="middle" fill="{colour}">{n}</text>')

    o(f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" fill="none" '
      f'stroke="{GREY}" stroke-width="1"/>')
    o('</svg>')
    print("\n".join(out))


if __name__ == "__main__":
    main()
