// Labels used as buttons, list boxes, picture boxes, images and text boxes:
// real Qt widgets placed and sized in twips, with the events the programs use
// given as plain callbacks that the window binds to its handlers.
#pragma once

#include "Surface.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <memory>


namespace zc {

// Mouse arguments of the handlers: button (1 left, 2 right, 4 middle),
// shift state, x and y in twips relative to the control.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
using ClickHandler = std::function<void()>;

enum class Align { Left, Right, Center };
enum class Pointer { Default, Arrow, Hourglass };

// Geometry in twips over a Qt widget. The twip values are kept as given, so a
// position read back is the one written; the widget gets the rounded pixels.
//
// Every control built on it, disabled (greyed), takes no press, release or
// double click and keeps them from what lies under it: Qt would hand them on
// to the panel or window underneath, whose own handlers would then act (a
// greyed " - " closing the panel it stands on, or picking a pulse on the
// oscilloscope behind it). A drag begun on a greyed control stays with it:
// the moves with a button held stop there too. Moves without a button still
// pass to what is underneath, as pointing at the window.
class TwipGeometry
{
public:
    explicit TwipGeometry(QWidget *w);
    virtual ~TwipGeometry() = default;

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void setLeft(double v) { left_ = v; apply(); }
    void setTop(double v) { top_ = v; apply(); }
    virtual void setWidth(double v) { width_ = v; apply(); }
    virtual void setHeight(double v) { height_ = v; apply(); }
    void Move(double left, double top) { left_ = left; top_ = top; apply(); }
    void Move(double left, double top, double width, double height)
    {
        left_ = left; top_ = top; width_ = width; height_ = height; apply();
    }

    // The control's own visibility flag (shown when its container is);
    // setVisible, setEnabled and setToolTip are the widget's own.
    bool Visible() const;
    void setPointer(Pointer p);

protected:
    void apply();
    // The pixel rectangle a control really takes for its twips (a list shows
    // whole rows only).
    virtual QRect pixelRect(QRect r) const { return r; }
    void setSizeNoApply(double w, double h) { width_ = w; height_ = h; }

    QWidget *w_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// Shared font and colour properties.
class FontProps
{
public:
    QString FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool FontBold() const { return bold_; }
    bool FontItalic() const { return italic_; }
    // The size in points the toolkit really applies.
    double RealisedFontSize() const;

protected:
    QString fontName_ = QStringLiteral("MS Sans Serif");
    double fontSize_ = 8.25;
    bool bold_ = false;
    bool italic_ = false;
};

class Label : public QLabel, public TwipGeometry, public FontProps
{
public:
    explicit Label(QWidget *parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    void setAlignment(Align a);
    Align Alignment() const { return align_; }
    void setBorder(bool single);
    bool Border() const { return border_; }
    void setBackColor(const QColor &c);
    void setForeColor(const QColor &c);
    QColor BackColor() const { return back_; }
    QColor ForeColor() const { return fore_; }

    void setFontName(const QString &n);
    void setFontSize(double pt);
    void setFontItalic(bool i);
    void setFont(const QString &name, double pt, bool bold = false, bool italic = false);

    // The size this label takes for a caption in its current font, in twips.
    double measureWidth(const QString &text) const;
    double lineHeight() const;

    ClickHandler onClick;
    ClickHandler onDblClick;
    MouseHandler onMouseDown, onMouseUp, onMouseMove;

    // A disabled label keeps its back colour and border; its caption is
    // drawn greyed and etched: grey, over a white copy one pixel down and to
    // the right.
    static inline const QColor kGreyedText{128, 128, 128};
    static inline const QColor kGreyedLight{255, 255, 255};

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void refit();
    void restyle();

    // The last caption measured, in its font and frame, and its size in
    // pixels: a label refitted with nothing of these changed is not
    // measured again.
    struct Mesure
    {
        QFont font;
        QString caption;
        bool border = false;
        double width = 0, height = 0;
    };
    std::optional<Mesure> mesure_;

    QString caption_;
    bool autoSize_ = false;
    bool border_ = false;
    bool pressed_ = false;
    Align align_ = Align::Left;
    QColor back_{Qt::white};
    QColor fore_{Qt::black};
};

class ListBox : public QListWidget, public TwipGeometry, public FontProps
{
public:
    explicit ListBox(QWidget *parent);

    void AddItem(const QString &text);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int row) const;
    int ListIndex() const { return currentRow(); }
    // Selects a row without running the click behaviour.
    void setListIndex(int row);
    void setFont(const QString &name, double pt, bool bold = false);
    void setBackColor(const QColor &c);
    void setForeColor(const QColor &c);
    // Height 0 shrinks the list to one row in its font.
    void setHeight(double v) override;
    double oneRowHeight() const;
    // The width, in twips, that shows every row whole: the frame, the margin
    // before the text, the widest row without its trailing blanks (they draw
    // nothing), and the scroll bar when the rows do not all show at once.
    double readableWidth() const;

    // Runs for a click of the user only (the left button pressed and let go
    // on one row), the selected row included. The highlighted row is the
    // one last clicked or set by the program: a press, a drag, another
    // button or a key moves no highlight.
    ClickHandler onClick;
    MouseHandler onMouseDown, onMouseUp, onMouseMove;
    // What a user's click on a row does, for tests: selects it and clicks.
    void clickRow(int row);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    QRect pixelRect(QRect r) const override;

private:
    void restyle();
    QColor back_{Qt::white};
    QColor fore_{Qt::black};
    std::optional<int> appui_; // the row the left button was pressed on
};

class DrawingArea : public QWidget, public TwipGeometry, public FontProps
{
public:
    explicit DrawingArea(QWidget *parent);

    void setBackColor(const QColor &c);
    QColor BackColor() const { return surface.BackColor; }
    void setFont(const QString &name, double pt, bool bold = false, bool italic = false);

    Surface surface;

    ClickHandler onClick;
    MouseHandler onMouseDown, onMouseUp, onMouseMove;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    bool pressed_ = false;
};

// A panel: background, optional border, children, and a drawing surface.
class PictureBox : public DrawingArea
{
public:
    explicit PictureBox(QWidget *parent);

    void setBorder(bool single);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void childEvent(QChildEvent *e) override;

private:
    bool border_ = false;
    // The border drawn over the children (they never cover it).
    QWidget *frame_ = nullptr;
};

// A stored picture shown at its own shape, as large as the control allows
// and centred in it (SVG stays sharp). A picture is read from its resource
// when it is first shown or asked about, so that the pictures of pages not
// yet opened cost nothing at start-up; its drawing is freed while the
// control is hidden.
class Image : public QWidget, public TwipGeometry
{
public:
    explicit Image(QWidget *parent);
    ~Image() override;

    void setPicture(const QString &resourcePath);
    void setPicture(const QImage &img);
    bool hasPicture() const;
    // The border goes round the picture.
    void setBorder(bool single) { border_ = single; update(); }
    // A picture drawn to take the control's proportions, whatever its own
    // (a diagram whose page gives it its box): stretched to the whole control.
    void setStretched(bool s) { stretched_ = s; drawn_ = QImage(); update(); }
    // Where the picture is shown in the control, in pixels (empty without one).
    QRect pictureRect() const;
    // Whether a drawing is held, drawn for the control's size (for tests).
    bool holdsDrawing() const { return !drawn_.isNull(); }
    // The drawing held (for tests: a page's size of it lies in a mapping of
    // its own, which goes back to the system when the page closes).
    const QImage &drawing() const { return drawn_; }

    ClickHandler onClick;
    MouseHandler onMouseMove;

protected:
    void paintEvent(QPaintEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void forget();
    void load() const;
    // The picture's own size, whose shape it is shown at (empty without one).
    QSizeF naturalSize() const;
    QImage drawSvg(const QSize &size) const;

    QString source_;          // the resource the picture comes from
    mutable QString pending_; // a resource not read yet
    mutable QString svg_;     // a drawing, drawn at the control's size
    mutable std::optional<QSizeF> svgSize_; // its view box; empty if unreadable
    mutable QImage drawn_;    // svg_ drawn at pictureRect()'s size
    mutable QSize refusedAt_; // the size the drawing found no memory at
    mutable QImage image_;
    bool border_ = false;
    bool stretched_ = false;
    bool pressed_ = false;
};

// A one-line text box whose key-press handler may refuse a character by
// setting it to 0 (or replace it by another), with click and mouse events.
// The copy key (Ctrl+C, Ctrl+Insert) copies the text selected, as in every
// text field, without going through the handler. Hidden (itself or a panel
// it lies on), the box lets go of the keyboard: the window's keys are the
// window's again; greyed, the toolkit takes the keyboard from it likewise.
class TextBox : public QLineEdit, public TwipGeometry, public FontProps
{
public:
    explicit TextBox(QWidget *parent);

    QString Text() const { return text(); }
    void setText(const QString &t) { QLineEdit::setText(t); }
    void setFont(const QString &name, double pt, bool bold = false);
    void setBackColor(const QColor &c);
    void setForeColor(const QColor &c);
    // Single border or none; without one the text fills the whole box.
    void setBorder(bool single);
    bool Border() const { return border_; }

    std::function<void(int &keyAscii)> onKeyPress;
    ClickHandler onChange;
    ClickHandler onClick;
    MouseHandler onMouseDown, onMouseUp, onMouseMove;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    bool border_ = true;
    bool pressed_ = false;
};

// The back colour of the command labels: light grey.
inline const QColor kCommandBack{192, 192, 192};

// A label used as a command: in the given font, black text on `back`, with a
// border, centred, sized to its caption; disabled, its caption shows greyed.
// Hidden for a command row to show it, unless `hidden` is false.
Label *commandLabel(QWidget *parent, const QString &caption, const QString &fontName, double pointSize,
                    const QColor &back = kCommandBack, bool hidden = true);

// Helpers shared by the controls.
int buttonOf(Qt::MouseButton b);
int buttonsOf(Qt::MouseButtons b);
int shiftOf(Qt::KeyboardModifiers m);

// Shows or hides a set of controls at once (a command row, a panel's
// contents).
void montrer(std::initializer_list<QWidget *> ws);
void cacher(std::initializer_list<QWidget *> ws);

} // namespace zc
