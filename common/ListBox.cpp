// List boxes: rows of text in a chosen font, whole rows only, a click
// behaviour that runs for the user's clicks only, a highlight that only a
// click (or the program) moves, the list's tooltip on every row, and mouse
// events.
#include "Controls.h"
#include "ControlsInternal.h"

#include "Fonts.h"
#include "Twips.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <cmath>
#include <utility>

namespace zc {

ListBox::ListBox(QWidget *parent) : QListWidget(parent), TwipGeometry(this)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Keys move no highlight here (keyPressEvent), so a list takes the focus
    // from a click only.
    setFocusPolicy(Qt::ClickFocus);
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

void ListBox::AddItem(const QString &text)
{
    auto *it = new QListWidgetItem(text);
    it->setToolTip(toolTip());
    addItem(it);
}

bool ListBox::event(QEvent *e)
{
    // Over the rows the view shows the row's own tooltip, never the
    // list's: each row carries the list's.
    if (e->type() == QEvent::ToolTipChange)
        for (int r = 0; r < count(); ++r)
            item(r)->setToolTip(toolTip());
    return QListWidget::event(e);
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    // The arrows, page keys and letters would move the highlight to a row
    // that is not applied: the key goes on to the window instead.
    e->ignore();
}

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

// The view would highlight the row under a press and the rows a drag
// crosses, whether or not a click follows: here the press only notes its
// row, and the row is highlighted and applied together when the button is
// let go on it.
void ListBox::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && i.isValid())
        appui_ = i.row();
    else
        appui_.reset();
    callMouse(onMouseDown, buttonOf(e->button()), e);
}

// The second press of a double click is a press like the first.
void ListBox::mouseDoubleClickEvent(QMouseEvent *e) { mousePressEvent(e); }

void ListBox::mouseReleaseEvent(QMouseEvent *e)
{
    const std::optional<int> appui = std::exchange(appui_, std::nullopt);
    const QPoint p = e->position().toPoint();
    const QModelIndex i = viewport()->rect().contains(p) ? indexAt(p) : QModelIndex();
    if (appui && e->button() == Qt::LeftButton && i.isValid() && i.row() == *appui)
        clickRow(*appui);
    callMouse(onMouseUp, buttonOf(e->button()), e);
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    // Without a button only: with one, the view would drag the highlight.
    if (e->buttons() == Qt::NoButton)
        QListWidget::mouseMoveEvent(e);
    callMouse(onMouseMove, buttonsOf(e->buttons()), e);
}

} // namespace zc
