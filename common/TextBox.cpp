// One-line text boxes with a key-press filter.
#include "Controls.h"
#include "ControlsInternal.h"

#include "Fonts.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace zc {

TextBox::TextBox(QWidget *parent) : QLineEdit(parent), TwipGeometry(this)
{
    setMouseTracking(true);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) {
        if (onChange)
            onChange();
    });
}

void TextBox::setFont(const QString &name, double pt, bool bold)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    QLineEdit::setFont(designFont(name, pt, bold));
}

void TextBox::setBackColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, c);
    setPalette(pal);
}

void TextBox::setForeColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, c);
    setPalette(pal);
}

void TextBox::keyPressEvent(QKeyEvent *e)
{
    // The copy key types nothing: the selection is copied, whatever the
    // handler lets through.
    if (onKeyPress && !e->matches(QKeySequence::Copy)) {
        int key = 0;
        const QString t = e->text();
        if (!t.isEmpty())
            key = t.at(0).unicode();
        else if (e->key() == Qt::Key_Backspace)
            key = 8;
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            key = 13;
        if (key != 0) {
            int before = key;
            onKeyPress(key);
            if (key == 0)
                return; // refused
            if (key != before) {
                QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(QChar(key)));
                QLineEdit::keyPressEvent(&changed);
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::hideEvent(QHideEvent *e)
{
    QLineEdit::hideEvent(e);
    // The box, or a panel it lies on, hidden in its window: the toolkit
    // leaves the keyboard on the box when no other control can take it, and
    // the box would take the window's keys and what is typed. The window
    // hidden or minimised whole keeps it, for when it comes back.
    if (!isVisibleTo(window()) && window()->focusWidget() == this)
        clearFocus();
}

void TextBox::setBorder(bool single)
{
    border_ = single;
    setFrame(single);
}

void TextBox::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    notePress(pressed_, e);
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void TextBox::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    const bool click = releasedClick(pressed_, this, e);
    callMouse(onMouseUp, buttonOf(e->button()), e);
    if (click && onClick)
        onClick();
}

void TextBox::mouseMoveEvent(QMouseEvent *e)
{
    QLineEdit::mouseMoveEvent(e);
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

} // namespace zc
