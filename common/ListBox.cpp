// List boxes: rows of text in a chosen font, whole rows only, a click
// behaviour that runs for the user's clicks only, and mouse events.
#include "Controls.h"
#include "ControlsInternal.h"

#include "Fonts.h"
#include "Twips.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace zc {

ListBox::ListBox(QWidget *parent) : QListWidget(parent), TwipGeometry(this)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *) {
        if (onClick)
            onClick();
    });
    restyle();
}

void ListBox::restyle()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, back_);
    pal.setColor(QPalette::Text, fore_);
    setPalette(pal);
}

void ListBox::AddItem(const QString &text) { addItem(text); }
void ListBox::Clear() { clear(); }

QString ListBox::List(int row) const
{
    auto *it = item(row);
    return it ? it->text() : QString();
}

void ListBox::setListIndex(int row)
{
    setCurrentRow(row);
    if (auto *it = item(row))
        scrollToItem(it);
}

void ListBox::setFont(const QString &name, double pt, bool bold)
{
    fontName_ = name;
    fontSize_ = pt;
    bold_ = bold;
    QListWidget::setFont(designFont(name, pt, bold));
}

void ListBox::setBackColor(const QColor &c) { back_ = c; restyle(); }
void ListBox::setForeColor(const QColor &c) { fore_ = c; restyle(); }

double ListBox::oneRowHeight() const
{
    int row = count() > 0 ? sizeHintForRow(0) : -1;
    if (row <= 0)
        row = static_cast<int>(std::ceil(QFontMetricsF(QListWidget::font()).height()));
    return (row + 2 * frameWidth()) * twipsPerPixelY();
}

void ListBox::setHeight(double v)
{
    TwipGeometry::setHeight(v <= 0 ? oneRowHeight() : v);
}

double ListBox::readableWidth() const
{
    const QFontMetrics fm(QListWidget::font());
    int texte = 0;
    for (int r = 0; r < count(); ++r) {
        QString t = List(r);
        while (t.endsWith(u' '))
            t.chop(1);
        texte = std::max(texte, fm.horizontalAdvance(t));
    }
    const int cadre = frameWidth();
    const int marge = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int ligne = count() > 0 ? sizeHintForRow(0) : 0;
    const double interieur = Height() / twipsPerPixelY() - 2 * cadre;
    const bool defile = count() * ligne > interieur;
    const int barre = defile ? verticalScrollBar()->sizeHint().width() : 0;
    return (2 * cadre + marge + texte + barre) * twipsPerPixelX();
}

QRect ListBox::pixelRect(QRect r) const
{
    // Whole rows only: the height asked for is brought down to the frame and
    // the rows it can hold (one row at least), as a list box of fixed rows does.
    int row = count() > 0 ? sizeHintForRow(0) : 0;
    if (row <= 0)
        return r;
    int frame = 2 * frameWidth();
    int rows = std::max(1, (r.height() - frame) / row);
    r.setHeight(rows * row + frame);
    return r;
}

void ListBox::clickRow(int row)
{
    auto *it = item(row);
    if (!it)
        return;
    setCurrentRow(row);
    emit itemClicked(it);
}

void ListBox::mousePressEvent(QMouseEvent *e)
{
    QListWidget::mousePressEvent(e);
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

void ListBox::mouseReleaseEvent(QMouseEvent *e)
{
    QListWidget::mouseReleaseEvent(e);
    callMouse(onMouseUp, buttonOf(e->button()), e);
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    QListWidget::mouseMoveEvent(e);
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

} // namespace zc
