// Starting a simulator: its program file under the suite's root, started as a
// separate process that the launcher neither waits for nor talks to.
#include "ZELPHIA2_form.h"

#include "ProgramPath.h"
#include "Program.h"

#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

using namespace zelphia2;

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

    // 2. A new attempt hides the error line of the previous one.
    ERREUR->setVisible(false);
    lastStartedPid = 0;

    // 3. Started directly (no shell, no arguments), in the suite's root so
    // that it finds its interval data file there first; not waited for.
    // It shows its own full-screen window.
    bool started = false;
    if (!program.isEmpty()) {
        const QFileInfo file(program);
        if (file.isFile() && file.isExecutable()) {
            qint64 pid = 0;
            started = QProcess::startDetached(program, QStringList(), root, &pid);
            if (started)
                lastStartedPid = pid;
        }
    }

    // 4. Any failure: the error line, and nothing else.
    if (!started) {
        ERREUR->setVisible(true);
        ERREUR->raise();
    }
}

void ZELPHIA2_form::FIN_Click()
{
    // The simulators already started are separate processes and keep running.
    zc::endProgram();
}
