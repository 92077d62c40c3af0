// Starting a simulator: its program file under the suite's root, started as a
// separate process that the launcher does not wait for; the launcher only
// reports a start the system refuses, and a simulator that ends in failure
// (Starts.h), within its start-up (the system refusing it threads, above
// all) or later, with the reason it gives: each simulator's news in lines
// of its own, its latest alone. The red line stays until the next attempt
// to start a simulator.
#include "ZELPHIA2_form.h"

#include "ProgramPath.h"
#include "Program.h"
#include "Texts.h"
#include "Threads.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <cerrno>
#include <cmath>

using namespace zelphia2;

namespace {

// The name the launcher shows for a simulator: its caption's.
QString shownName(const QString &program)
{
    return program == QLatin1String("SOLBEQ") ? QStringLiteral("PELDRIN") : program;
}

// Errors of the program file itself (missing, not a program, not to be run):
// the error line's missing file. Any other error is the system's refusal.
bool fileError(int error)
{
    switch (error) {
    case ENOENT: case ENOTDIR: case EACCES: case EPERM: case ENOEXEC: case ELOOP: case ENAMETOOLONG:
    case EISDIR: case ETXTBSY: case ELIBBAD:
        return true;
    default:
        return false;
    }
}

// What to do about a start the system refused with `error`, for TEXTE_REFUS.
QString refusalAdvice(int error)
{
    switch (error) {
    case EMFILE:
        return QString::fromUtf8(TEXTE_LIMITE_FICHIERS);
    case ENFILE:
        return QString::fromUtf8(TEXTE_FICHIERS_SYSTEME);
    case ENOMEM:
        return QString::fromUtf8(TEXTE_MEMOIRE);
    case EAGAIN:
        return zc::raiseLimitAdvice(zc::taskRoom());
    default:
        return QString::fromUtf8(TEXTE_ERREUR_SYSTEME).arg(error);
    }
}

// `text` in lines no wider than `width` twips as `label` measures them, cut
// at blanks but not within a short text in brackets (a command, a file:
// "(ulimit -u)"), which stays whole where it fits a line; a word wider than
// a line, such as a long path, is cut at any letter.
QStringList wrapped(const zc::Label *label, const QString &text, double width)
{
    QStringList lines;
    QString line;
    const auto fits = [&](const QString &l) { return label->measureWidth(l) <= width; };
    QStringList words;
    const QStringList blankSeparated = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < blankSeparated.size(); ++i) {
        QString word = blankSeparated[i];
        if (word.startsWith(QLatin1Char('(')) && !word.contains(QLatin1Char(')'))) {
            QString group = word;
            for (qsizetype j = i + 1; j < blankSeparated.size(); ++j) {
                group += QLatin1Char(' ') + blankSeparated[j];
                if (blankSeparated[j].contains(QLatin1Char(')'))) {
                    if (fits(group)) {
                        word = group;
                        i = j;
                    }
                    break;
                }
            }
        }
        words << word;
    }
    for (QString word : words) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than a line: cut into its longest beginnings that
        // fit (at least one letter each). Each is found by trying a
        // beginning twice as long until one does not fit, then halving
        // between: a few measures a line, none of more than two lines'
        // letters, however long the word.
        for (bool cut = !fits(word); cut;) {
            qsizetype n = 1, tooLong = 2;
            while (tooLong <= word.size() && fits(word.left(tooLong)))
                n = std::exchange(tooLong, 2 * tooLong);
            tooLong = std::min(tooLong, word.size() + 1);
            while (tooLong - n > 1) {
                const qsizetype middle = n + (tooLong - n) / 2;
                (fits(word.left(middle)) ? n : tooLong) = middle;
            }
            cut = n < word.size();
            if (cut) {
                lines << word.left(n);
                word = word.mid(n);
            }
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

void ZELPHIA2_form::bindHandlers()
{
    ORVANE_Image->onClick = [this] { ORVANE_Image_Click(); };
    ORVANE_label->onClick = [this] { ORVANE_label_Click(); };
    Label3->onClick = [this] { Label3_Click(); };
    SOLBEQ_Image->onClick = [this] { SOLBEQ_Image_Click(); };
    SOLBEQ_label->onClick = [this] { SOLBEQ_label_Click(); };
    Label5->onClick = [this] { Label5_Click(); };
    MIRTALE_Imagel->onClick = [this] { MIRTALE_Imagel_Click(); };
    MIRTALE_label->onClick = [this] { MIRTALE_label_Click(); };
    Label7->onClick = [this] { Label7_Click(); };
    FIN->onClick = [this] { FIN_Click(); };

    starts->onFailedEnd = [this](const FailedEnd &end) {
        const char *text = end.signal ? (end.inStartUp ? TEXTE_ARRET_SIGNAL : TEXTE_ARRET_USAGE_SIGNAL)
                                      : (end.inStartUp ? TEXTE_ARRET_STATUT : TEXTE_ARRET_USAGE_STATUT);
        const QString what = QString::fromUtf8(text).arg(shownName(end.name)).arg(end.signal ? end.signal : end.status);
        addFailure(end.name, end.reason.isEmpty() ? what : what + QLatin1Char(' ') + end.reason);
    };

    // A double click is one click followed by a double click, not two clicks:
    // double-clicking an icon, as one does on a desktop, starts one simulator.
    for (zc::Label *l : {ORVANE_label, SOLBEQ_label, MIRTALE_label, Label3, Label5, Label7})
        l->onDblClick = [] {};
    for (zc::Image *i : {ORVANE_Image, SOLBEQ_Image, MIRTALE_Imagel})
        i->installEventFilter(this);
}

bool ZELPHIA2_form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == ORVANE_Image || watched == SOLBEQ_Image || watched == MIRTALE_Imagel))
        return true;
    return zc::Form::eventFilter(watched, event);
}

void ZELPHIA2_form::ORVANE_Image_Click() { LOGICIEL_T = QStringLiteral("ORVANE"); UTILISER(); }
void ZELPHIA2_form::ORVANE_label_Click() { LOGICIEL_T = QStringLiteral("ORVANE"); UTILISER(); }
void ZELPHIA2_form::Label3_Click() { LOGICIEL_T = QStringLiteral("ORVANE"); UTILISER(); }
void ZELPHIA2_form::SOLBEQ_Image_Click() { LOGICIEL_T = QStringLiteral("SOLBEQ"); UTILISER(); }
void ZELPHIA2_form::SOLBEQ_label_Click() { LOGICIEL_T = QStringLiteral("SOLBEQ"); UTILISER(); }
void ZELPHIA2_form::Label5_Click() { LOGICIEL_T = QStringLiteral("SOLBEQ"); UTILISER(); }
void ZELPHIA2_form::MIRTALE_Imagel_Click() { LOGICIEL_T = QStringLiteral("MIRTALE"); UTILISER(); }
void ZELPHIA2_form::MIRTALE_label_Click() { LOGICIEL_T = QStringLiteral("MIRTALE"); UTILISER(); }
void ZELPHIA2_form::Label7_Click() { LOGICIEL_T = QStringLiteral("MIRTALE"); UTILISER(); }

void ZELPHIA2_form::UTILISER()
{
    // 1. The program file: ROOT/ZELPHIA2/NAME_12/NAME_12, ROOT being the
    // folder that holds the launcher's own ZELPHIA2/ folder.
    const QString root = suiteRootSource ? suiteRootSource() : QString();
    const QString program = programPath(root, LOGICIEL_T);

    // 2. A new attempt hides the red line: the error line of the previous
    // one, or the lines of failures (forgotten). Nothing else hides it.
    ERREUR->setVisible(false);
    ECHEC->setVisible(false);
    failures.clear();
    lastStartedPid = 0;

    // 3. Started directly (no shell, no arguments), in the suite's root so
    // that it finds its interval data file there first; not waited for.
    // It shows its own full-screen window.
    bool started = false;
    if (!program.isEmpty()) {
        const QFileInfo file(program);
        if (file.isFile() && file.isExecutable()) {
            const Start start = starts->start(program, root, LOGICIEL_T);
            started = start.pid > 0;
            if (started)
                lastStartedPid = start.pid;
            else if (!fileError(start.error)) {
                // 4. The system refuses the process: a limit on tasks
                // reached, on open files, or memory short.
                addFailure(LOGICIEL_T,
                           QString::fromUtf8(TEXTE_REFUS).arg(shownName(LOGICIEL_T), refusalAdvice(start.error)));
                return;
            }
        }
    }

    // 5. A program file missing or not to be run: the error line, and nothing else.
    if (!started) {
        ERREUR->setVisible(true);
        ERREUR->raise();
    }
}

void ZELPHIA2_form::addFailure(const QString &name, const QString &text)
{
    std::erase_if(failures, [&](const auto &failure) { return failure.first == name; });
    failures.emplace_back(name, text);
    showFailures();
}

void ZELPHIA2_form::showFailures()
{
    // As wide as the window, less a margin of one line height at each side;
    // the font of the error line, smaller where the lines would run off the
    // bottom of the window; the top of the error line, higher where even the
    // smallest font runs off, but never higher than halfway between it and
    // the captions: the lines take the room under the icons and their
    // captions and leave them, and " Quitter " above, in sight and within
    // reach of the mouse. Each text begins a line of its own.
    const double top = ERREUR->Top();
    const double margin = ERREUR->Height();
    double captions = 0;
    for (const zc::Label *caption : {ORVANE_label, SOLBEQ_label, MIRTALE_label})
        captions = std::max(captions, caption->Top() + caption->Height());
    const double highest = std::min(top, captions + (top - captions) / 2);
    const double width = Width() - 2 * margin;
    std::vector<QStringList> texts;
    double lineWidth = 0;
    const auto shownLines = [&texts] {
        QStringList lines;
        for (const QStringList &text : texts)
            for (const QString &line : text)
                lines << QLatin1Char(' ') + line + QLatin1Char(' ');
        return lines;
    };
    // The height the label draws its lines in, measured as it draws them
    // (its plain text goes through the layout of QPainter::drawText): they
    // stand further apart than the font's metrics say, 10 px apart in a
    // font 8.95 px high with 0.27 px of leading, where the font's own line
    // spacing is 9.2 px. In whole pixels, in twips.
    const auto heightOf = [this](const QStringList &lines) {
        const QFontMetricsF fm(ECHEC->QLabel::font(), ECHEC);
        const QRectF drawn = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignHCenter | Qt::AlignTop,
                                             lines.join(QLatin1Char('\n')));
        return zc::twY(std::ceil(drawn.height()));
    };
    for (double size = ERREUR->FontSize();; --size) {
        ECHEC->setFontSize(size);
        lineWidth = width - ECHEC->measureWidth(QStringLiteral("  "));
        texts.clear();
        for (const auto &failure : failures)
            texts.push_back(wrapped(ECHEC, failure.second, lineWidth));
        if (top + heightOf(shownLines()) <= Height() - margin / 2 || size <= 6)
            break;
    }
    // Where even the smallest font would run off the window from the highest
    // top: the longest texts shortened by their last lines, each cut marked
    // with "…" (a simulator's reason is bounded: this takes the long news
    // of several, on a screen of 800 x 600 pixels or less). Where every text
    // is down to one line and still runs off (a window under 100 pixels
    // high), the latest texts are left out, the cut marked at the end of the
    // last line shown.
    const auto markCut = [&](QString &last) {
        if (last.endsWith(QChar(0x2026)))
            last.chop(1);
        while (!last.isEmpty() && ECHEC->measureWidth(last + QChar(0x2026)) > lineWidth)
            last.chop(last.size() > 1 && last[last.size() - 1].isLowSurrogate() ? 2 : 1);
        last += QChar(0x2026);
    };
    while (highest + heightOf(shownLines()) > Height()) {
        QStringList &longest = *std::max_element(texts.begin(), texts.end(), [](const auto &a, const auto &b) {
            return a.size() < b.size();
        });
        if (longest.size() > 1) {
            longest.removeLast();
            markCut(longest.last());
        } else if (texts.size() > 1) {
            texts.pop_back();
            if (!texts.back().isEmpty())
                markCut(texts.back().last());
        } else {
            break;
        }
    }
    const QStringList lines = shownLines();
    ECHEC->setCaption(lines.join(QLatin1Char('\n')));
    ECHEC->setHeight(heightOf(lines));
    ECHEC->Move((Width() - ECHEC->Width()) / 2, std::max(highest, std::min(top, Height() - ECHEC->Height())));
    // The latest news alone: a simulator that ends in failure after a click
    // on a missing one takes the error line's place.
    ERREUR->setVisible(false);
    ECHEC->setVisible(true);
    ECHEC->raise();
}

void ZELPHIA2_form::FIN_Click()
{
    // The simulators already started are separate processes and keep running;
    // what they wrote goes out as far as the standard error takes it now.
    starts->passOnNow();
    zc::endProgram();
}

void ZELPHIA2_form::closeEvent(QCloseEvent *event)
{
    starts->passOnNow();
    zc::Form::closeEvent(event);
}
