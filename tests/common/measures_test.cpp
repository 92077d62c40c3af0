// The measurements taken out: the CSV and the clipboard's table on fixed
// inputs, and the writing of a file whole or not at all and its refusals.
//
// The test program runs on a French desktop (MeasuresTestSupport.h), so
// that the CSV is seen to keep its point whatever the locale.

#include "Controls.h"
#include "Form.h"
#include "Measures.h"
#include "MeasuresMenu.h"
#include "MeasuresTestSupport.h"
#include "TestSupport.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace measurestest;

namespace {

// ---------------------------------------------------------------------------
// The writers on fixed inputs

struct WriterCase
{
    const char *name;
    Table table;
    QByteArray csv;  // csvText
    QString french;  // clipboardText, QLocale(QLocale::French)
    QString english; // clipboardText, QLocale(QLocale::English)
};

std::vector<WriterCase> writerCases()
{
    std::vector<WriterCase> cases;
    {
        // This case pins how numbers are rounded and signed: 13.0034 at three decimals gives
        // 13.003, 0.125 at two gives 0.12, -0.001 at two gives 0.00 with no minus sign, and 1e6 at
        // none gives 1000000 with no group separator in either locale.
        WriterCase c{"numbers with a point, as many decimals as set", {}, {}, {}, {}};
        c.table.header = QStringList{"k", "t_s", "n"};
        c.table.rows = {{num(4.8, 2), num(13.0034, 3), num(2, 0)},
                        {num(-1.5, 1), num(1234567.25, 2), num(-3, 0)},
                        {num(-0.001, 2), num(0.125, 2), num(1e6, 0)}};
        // CSV lines end in CRLF and use a comma and a point, while the clipboard texts below use
        // tabs, LF and the locale's decimal sign.
        c.csv = "k,t_s,n\r\n4.80,13.003,2\r\n-1.5,1234567.25,-3\r\n0.00,0.12,1000000\r\n";
        c.french = "k\tt_s\tn\n4,80\t13,003\t2\n-1,5\t1234567,25\t-3\n0,00\t0,12\t1000000\n";
        c.english = "k\tt_s\tn\n4.80\t13.003\t2\n-1.5\t1234567.25\t-3\n0.00\t0.12\t1000000\n";
        cases.push_back(c);
    }
    {
        // Fields holding a comma, a quote, a LF or a lone CR are quoted in the CSV, with inner
        // quotes doubled; a tab, non-ASCII letters and an empty label are not quoted.
        WriterCase c{"RFC 4180 quoting", {}, {}, {}, {}};
        c.table.header = QStringList{"name", "RC (us), label"};
        c.table.rows = {{lab("a,b"), lab("il dit \"oui\"")},
                        {lab("ligne 1\nligne 2"), lab("é µs")},
                        {lab("retour\rseul"), lab("")},
                        {lab("plain"), lab("tab\there")}};
        // The accented label is written as its UTF-8 bytes, unquoted, and the empty label leaves
        // an empty field before the CRLF.
        c.csv = "name,\"RC (us), label\"\r\n"
                "\"a,b\",\"il dit \"\"oui\"\"\"\r\n"
                "\"ligne 1\nligne 2\",\xc3\xa9 \xc2\xb5s\r\n"
                "\"retour\rseul\",\r\n"
                "plain,tab\there\r\n";
        // On the clipboard a LF, a CR and a tab inside a field each become one space, since tab
        // and LF separate fields and rows there; commas and quotes stay as they are.
        c.french = QString::fromUtf8("name\tRC (us), label\n"
                                     "a,b\til dit \"oui\"\n"
                                     "ligne 1 ligne 2\té µs\n"
                                     "retour seul\t\n"
                                     "plain\ttab here\n");
        // No number in this table, so both locales give the same text.
        c.english = c.french;
        cases.push_back(c);
    }
    {
        // Each note becomes a line starting with "# " ahead of the header, and a note holding a
        // newline is split into two such lines, in the CSV and on the clipboard alike.
        WriterCase c{"notes lines, then one row", {}, {}, {}, {}};
        c.table.notes = QStringList{"MIRTALE_12", QString::fromUtf8("Date : 16/12/2026 09:41"),
                                    QString::fromUtf8("Réglages : gain 5, RC 1 µs"), "deux\nlignes"};
        c.table.header = QStringList{"canal", "coups", "energie_keV"};
        c.table.rows = {{num(0, 0), num(12, 0), num(10, 3)}};
        c.csv = "# MIRTALE_12\r\n# Date : 16/12/2026 09:41\r\n# R\xc3\xa9glages : gain 5, RC 1 \xc2\xb5s\r\n"
                "# deux\r\n# lignes\r\ncanal,coups,energie_keV\r\n0,12,10.000\r\n";
        c.french = QString::fromUtf8("# MIRTALE_12\n# Date : 16/12/2026 09:41\n# Réglages : gain 5, RC 1 µs\n"
                                     "# deux\n# lignes\ncanal\tcoups\tenergie_keV\n0\t12\t10,000\n");
        c.english = QString::fromUtf8("# MIRTALE_12\n# Date : 16/12/2026 09:41\n# Réglages : gain 5, RC 1 µs\n"
                                      "# deux\n# lignes\ncanal\tcoups\tenergie_keV\n0\t12\t10.000\n");
        cases.push_back(c);
    }
    {
        // Labels that look like values, with "=" and "?", are written verbatim in both writers,
        // unquoted.
        WriterCase c{"the labels of hidden values as they are", {}, {}, {}, {}};
        c.table.header = QStringList{"n", "RC_us", "rate"};
        c.table.rows = {{num(1, 0), lab("RC 1 = ?"), lab("int/s 1 = ?")}, {num(2, 0), num(1, 0), num(4000, 0)}};
        c.csv = "n,RC_us,rate\r\n1,RC 1 = ?,int/s 1 = ?\r\n2,1,4000\r\n";
        c.french = "n\tRC_us\trate\n1\tRC 1 = ?\tint/s 1 = ?\n2\t1\t4000\n";
        c.english = c.french;
        cases.push_back(c);
    }
    {
        // A header alone still ends with its line break.
        WriterCase c{"a header and no row", {}, {}, {}, {}};
        c.table.header = QStringList{"k", "count"};
        c.csv = "k,count\r\n";
        c.french = "k\tcount\n";
        c.english = c.french;
        cases.push_back(c);
    }
    {
        // NaN and infinity each become an empty field, whatever the decimals.
        WriterCase c{"a value that is not a number: an empty field", {}, {}, {}, {}};
        c.table.header = QStringList{"a", "b"};
        c.table.rows = {{num(std::nan(""), 2), num(INFINITY, 1)}};
        c.csv = "a,b\r\n,\r\n";
        c.french = "a\tb\n\t\n";
        c.english = c.french;
        cases.push_back(c);
    }
    return cases;
}

TEST(MeasuresWriters, TableOfCases)
{
    for (const WriterCase &c : writerCases()) {
        SCOPED_TRACE(c.name);
        // Comparing as std::string lets gtest print both texts readably on a failure.
        EXPECT_EQ(zc::csvText(c.table).toStdString(), c.csv.toStdString());
        EXPECT_EQ(zc::clipboardText(c.table, QLocale(QLocale::French)).toStdString(), c.french.toStdString());
        EXPECT_EQ(zc::clipboardText(c.table, QLocale(QLocale::English)).toStdString(), c.english.toStdString());
    }
}

// A locale's own minus sign (Swedish: U+2212) and decimal comma.
TEST(MeasuresWriters, ClipboardWritesTheLocalesSigns)
{
    // Swedish writes -1.5 with U+2212 and a decimal comma, while the CSV of the same table keeps
    // an ASCII minus and a point.
    Table t;
    t.header = QStringList{"v"};
    t.rows = {{num(-1.5, 1)}, {num(2.25, 2)}};
    EXPECT_EQ(zc::clipboardText(t, QLocale(QLocale::Swedish)).toStdString(),
              QString::fromUtf8("v\n\u22121,5\n2,25\n").toStdString());
    EXPECT_EQ(zc::csvText(t).toStdString(), "v\r\n-1.5\r\n2.25\r\n");
}

// The desktop is French (see above): the CSV keeps its point also where the
// toolkit's default locale and the C library's are French.
TEST(MeasuresWriters, CsvKeepsItsPointOnAFrenchDesktop)
{
    // Precondition set by the test program's French desktop; without it this test would prove
    // nothing, so it stops here.
    ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    Table t;
    t.header = QStringList{"v"};
    t.rows = {{num(4.8, 2)}, {num(1234.5, 1)}};
    // The default locale is kept here and restored at the end so that later tests see it
    // unchanged.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French));
    // A null argument only queries; the result is copied because the next setlocale call may
    // overwrite the returned string.
    const char *c = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = c ? c : "C";
    // If no French C locale is installed the call returns null and the test still runs with only
    // the toolkit's default changed; the message reports which.
    const bool frenchC = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    EXPECT_EQ(zc::csvText(t).toStdString(), "v\r\n4.80\r\n1234.5\r\n") << "C library French: " << frenchC;
    // Both restorations come after EXPECT, not ASSERT, so they run even when the check fails.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(before);
}

// 10 000 rows, against lines written here with printf in the C locale.
TEST(MeasuresWriters, TenThousandRows)
{
    Table t;
    t.notes = QStringList{"ORVANE_12"};
    t.header = QStringList{"n", "valeur", "mode"};
    QByteArray expected = "# ORVANE_12\r\nn,valeur,mode\r\n";
    QString french = "# ORVANE_12\nn\tvaleur\tmode\n";
    for (int i = 1; i <= 10000; ++i) {
        // Quarters are exact in binary, so printf and csvText cannot round differently: i = 1
        // gives -99.75, i = 10000 gives 2400.00.
        const double v = i / 4.0 - 100; // exact to two decimals
        t.rows.push_back({num(i, 0), num(v, 2), lab(i % 2 ? "Temps" : "Comptage")});
        // The longest line, "10000,2400.00,Comptage\r\n", is 24 bytes, well within 64.
        char line[64];
        std::snprintf(line, sizeof line, "%d,%.2f,%s\r\n", i, v, i % 2 ? "Temps" : "Comptage");
        expected += line;
        std::snprintf(line, sizeof line, "%d\t%.2f\t%s\n", i, v, i % 2 ? "Temps" : "Comptage");
        // Only decimals hold a point here, the labels have none, so replacing every point yields
        // the French clipboard text.
        french += QString::fromLatin1(line).replace(u'.', u',');
    }
    const QByteArray csv = zc::csvText(t);
    // 10002 = the notes line + the header + 10000 rows.
    EXPECT_EQ(csv.count("\r\n"), 10002);
    // Plain == keeps a failure from printing both long texts; the message gives only the offset of
    // the first differing byte.
    EXPECT_TRUE(csv == expected) << "first difference at byte "
                                 << std::mismatch(csv.begin(), csv.end(), expected.begin(), expected.end()).first -
                                        csv.begin();
    EXPECT_TRUE(zc::clipboardText(t, QLocale(QLocale::French)) == french);
}

// ---------------------------------------------------------------------------
// writeWhole

TEST(WriteWhole, WritesANewFileAndReplacesAnOldOneWhole)
{
    const QString dir = zt::tempFolder();
    const QString path = dir + "/mesures.csv";
    // An empty string is writeWhole's success result; a refusal returns its sentence instead.
    EXPECT_EQ(zc::writeWhole(path, "a,b\r\n1,2\r\n"), QString());
    EXPECT_EQ(readAll(path), QByteArray("a,b\r\n1,2\r\n"));
    // Replaced: the new content, the old file's permissions, nothing else
    // left in the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // Rewriting after chmod checks that the replacement keeps the old file's mode bits and leaves
    // no temporary file in the folder.
    EXPECT_EQ(zc::writeWhole(path, "x\r\n"), QString());
    EXPECT_EQ(readAll(path), QByteArray("x\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir), QStringList{"mesures.csv"});
    // Through a link: the link stays, its target is replaced.
    const QString target = dir + "/cible.csv";
    ASSERT_EQ(zc::writeWhole(target, "old"), QString());
    ASSERT_TRUE(QFile::link(target, dir + "/lien.csv"));
    // Writing through a symbolic link must replace the target's content and leave the link itself
    // a link.
    EXPECT_EQ(zc::writeWhole(dir + "/lien.csv", "new"), QString());
    EXPECT_TRUE(QFileInfo(dir + "/lien.csv").isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("new"));
}

// The longest names a folder takes (255 bytes, here 254 and 255 with
// two-byte letters): written, and nothing else left beside them.
TEST(WriteWhole, TakesTheLongestNames)
{
    // The first name is 251 + 4 = 255 bytes; the second uses two-byte letters.
    for (const QString &name : {QString(251, u'n') + ".csv", QString(124, u'é') + "n.csv"}) {
        // The trace shows the name's length in UTF-8 bytes, the unit the folder's limit counts.
        SCOPED_TRACE(name.toUtf8().size());
        const QString dir = zt::tempFolder();
        EXPECT_EQ(zc::writeWhole(dir + "/" + name, "a\r\n"), QString());
        EXPECT_EQ(readAll(dir + "/" + name), QByteArray("a\r\n"));
        EXPECT_EQ(entries(dir), QStringList{name});
    }
}

// A refusal: its sentence, the existing file byte for byte, no temporary
// file left.
struct Refusal
{
    const char *name;
    // Makes what refuses in `dir`; returns the path to write.
    std::function<QString(const QString &dir)> make;
    QString reason; // the whole sentence, or its start when `startOnly`
    bool startOnly = false;
    // Run right after the write, before any check, to give back what make changed in the process.
    std::function<void()> undo = {};
};

TEST(WriteWhole, RefusalsLeaveEverythingAsItWas)
{
    const QByteArray old = "ancien contenu, byte for byte\r\n";
    // 64 KiB of data, far above the 4096-byte size limit of the third case.
    const QByteArray data(64 * 1024, 'x');
    // Kept so that the size-limit case can restore the limit in its undo.
    rlimit savedLimit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
    std::vector<Refusal> cases = {
        {"a name that is a folder",
         [&](const QString &dir) {
             // A folder with the file's name, holding a file that must survive the refusal byte
             // for byte.
             QDir(dir).mkdir("dossier.csv");
             zt::writeFile(dir + "/dossier.csv", "dedans.txt", old);
             return dir + "/dossier.csv";
         },
         QStringLiteral("Ce nom est celui d'un dossier.")},
        {"the folder gone",
         [&](const QString &dir) {
             // Making then removing the folder gives a path whose parent no longer exists.
             QDir(dir).mkdir("parti");
             QDir(dir).rmdir("parti");
             return dir + "/parti/mesures.csv";
         },
         QStringLiteral("Le dossier n'existe plus.")},
        {"no room: a file size limit",
         [&](const QString &dir) {
             // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process, so
             // this comes first for the write to fail with EFBIG, which is expected to read as a
             // full disk.
             ignoreFileSizeSignal();
             rlimit small = savedLimit;
             small.rlim_cur = 4096;
             ::setrlimit(RLIMIT_FSIZE, &small);
             return dir + "/mesures.csv";
         },
         QStringLiteral("Le disque est plein."), false, [&] { ::setrlimit(RLIMIT_FSIZE, &savedLimit); }},
        {"another reason: the system's", [&](const QString &dir) { return dir + "/" + QString(300, u'n') + ".csv"; },
         QStringLiteral("Le système a refusé l'écriture : %1.").arg(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))),
         false},
    };
    // Root passes over mode bits, so this case runs only for other users; root's refusals are
    // tried in the forked test below.
    if (::geteuid() != 0)
        cases.push_back({"no right: a folder closed to writing",
                         [&](const QString &dir) {
                             ::chmod(QFile::encodeName(dir).constData(), 0555);
                             return dir + "/mesures.csv";
                         },
                         QStringLiteral("Vous n'avez pas le droit d'écrire dans ce dossier.")});
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = zt::tempFolder();
        // Each case gets its own folder holding the old file before make runs, so make can change
        // that folder.
        zt::writeFile(dir, "mesures.csv", old);
        const QString path = c.make(dir);
        // Taken after make, so that anything make created counts as already there.
        const QStringList before = entries(dir);
        const QString got = zc::writeWhole(path, data);
        if (c.undo)
            c.undo();
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        EXPECT_EQ(got.toStdString(), c.reason.toStdString());
        EXPECT_EQ(readAll(dir + "/mesures.csv"), old);
        EXPECT_EQ(entries(dir), before);
        // For the folder case, what the folder holds must also be untouched.
        if (QFileInfo(path).isDir()) {
            EXPECT_EQ(readAll(path + "/dedans.txt"), old);
        }
    }
}

// What refuses root too, in a mount namespace of a child's own: a small
// file system filled up, then the same made read-only. The child, alone in
// its process (no thread of the toolkit), writes its findings on a pipe.
TEST(WriteWhole, FullAndReadOnlyFileSystems)
{
    const QString dir = zt::tempFolder();
    const QByteArray mountPoint = QFile::encodeName(dir);
    int fds[2];
    // The child's findings come back over this pipe as lines of text.
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto say = [&](const QByteArray &line) {
            const QByteArray l = line + '\n';
            (void)!::write(fds[1], l.constData(), size_t(l.size()));
        };
        // A mount namespace of its own, with / made private recursively, keeps the 64 KiB tmpfs
        // mounted over the temporary folder from showing in the parent; any failure, such as no
        // privilege, is reported as "skip" and the child exits with 0.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
            say("skip " + QByteArray(std::strerror(errno)));
            ::_exit(0);
        }
        const QByteArray old = "ancien contenu\r\n";
        const QString path = dir + "/mesures.csv";
        // The old content is written first so that the refusals below can be checked to leave it
        // in place.
        zc::writeWhole(path, old);
        // 256 KiB cannot fit in a 64 KiB file system, so the write must fail as a full disk.
        say("full " + zc::writeWhole(path, QByteArray(256 * 1024, 'x')).toUtf8());
        say("kept " + QByteArray(readAll(path) == old ? "yes" : "no"));
        say("entries " + entries(dir).join(u' ').toUtf8());
        ::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        // A read-only remount is expected to give the same sentence as a folder closed to writing.
        say("readonly " + zc::writeWhole(path, "nouveau").toUtf8());
        say("kept " + QByteArray(readAll(path) == old ? "yes" : "no"));
        ::umount(mountPoint.constData());
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[512];
    // read returns 0 only once every write end is closed, which is why the parent closed its own;
    // EINTR is retried and any other error ends the loop.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;)
        if (n > 0)
            out.append(buf, n);
        else if (errno != EINTR)
            break;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have exited by itself with status 0; a crash or signal shows here as the raw
    // status.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A child that could not set up its mounts skips the test rather than failing it.
    if (out.startsWith("skip"))
        GTEST_SKIP() << "no mount namespace of its own here: " << out.toStdString();
    EXPECT_EQ(QString::fromUtf8(out).toStdString(),
              QString::fromUtf8("full Le disque est plein.\nkept yes\nentries mesures.csv\n"
                                "readonly Vous n'avez pas le droit d'écrire dans ce dossier.\nkept yes\n")
                  .toStdString());
}

} // namespace
