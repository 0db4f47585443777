// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view.h"

#include "board_accessible.h"
#include "board_geometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace quendle {

namespace {

QColor colour(std::string_view name)
{
    return QColor(QLatin1StringView(name.data(), qsizetype(name.size())));
}

QFont font_of(const FontSpec &face, const BoardScale &scale)
{
    QFont f(QString::fromUtf8(face.family.data(), qsizetype(face.family.size())));
    f.setPointSizeF(scale.points(face.points));
    return f;
}

// Pointer positions may be fractional; the board works in whole pixels,
// rounded down so that -0.5 stays left of the board.
int pixel(qreal v)
{
    return int(std::floor(v));
}

// A key as the board understands it: digits however the layout types them
// (Shift on AZERTY, the keypad), nothing with Alt or Meta, which belong to
// the window.
std::optional<BoardKey> board_key(const QKeyEvent *event)
{
    using Name = BoardKey::Name;
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return BoardKey{Name::Digit, key - Qt::Key_0, ctrl};
    switch (key) {
    case Qt::Key_Left: return BoardKey{Name::Left, 0, ctrl};
    case Qt::Key_Right: return BoardKey{Name::Right, 0, ctrl};
    case Qt::Key_Up: return BoardKey{Name::Up, 0, ctrl};
    case Qt::Key_Down: return BoardKey{Name::Down, 0, ctrl};
    case Qt::Key_Home: return BoardKey{Name::Home, 0, ctrl};
    case Qt::Key_End: return BoardKey{Name::End, 0, ctrl};
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_0: return BoardKey{Name::Erase, 0, ctrl};
    default: return std::nullopt;
    }
}

constexpr int CURSOR_INSET = 3;  // from the cell's edge, clear of the box lines
constexpr int CURSOR_WIDTH = 3;

}  // namespace

// Each item with the pen and font of the one before it where they are the
// same: most items are digits in black.
struct BoardView::ItemPainter {
    BoardView &view;
    QPainter &painter;
    std::string_view pen_colour;
    int pen_width = 0;
    const QFont *font = nullptr;

    void use_pen(std::string_view name, int width)
    {
        if (name == pen_colour && width == pen_width)
            return;
        painter.setPen(QPen(colour(name), width, Qt::SolidLine, Qt::FlatCap));
        pen_colour = name;
        pen_width = width;
    }

    void operator()(const FilledRect &r) const
    {
        const BoardScale &s = view.scale_;
        painter.fillRect(QRect(QPoint(s.whole_pixels(r.x0), s.whole_pixels(r.y0)),
                               QPoint(s.whole_pixels(r.x1) - 1, s.whole_pixels(r.y1) - 1)),
                         colour(r.fill));
    }

    void operator()(const TextItem &t)
    {
        const LaidOutText &laid = view.laid_out(t);
        if (font != &laid.font) {
            painter.setFont(laid.font);
            font = &laid.font;
        }
        use_pen(t.colour, 1);
        // Centred on the point both ways, as a line of text in its font.
        const BoardScale &s = view.scale_;
        painter.drawStaticText(
            QPointF(s.pixels(t.x) - laid.line.width() / 2, s.pixels(t.y) - laid.line.height() / 2), laid.text);
    }

    void operator()(const Line &l)
    {
        const BoardScale &s = view.scale_;
        use_pen(l.colour, s.width(l.width));
        painter.drawLine(s.whole_pixels(l.x0), s.whole_pixels(l.y0), s.whole_pixels(l.x1), s.whole_pixels(l.y1));
    }
};

const BoardView::LaidOutText &BoardView::laid_out(const TextItem &item)
{
    auto it = texts_.find(std::make_tuple(item.font.family, item.font.points, item.text));
    if (it == texts_.end()) {
        LaidOutText laid{QStaticText(QString::fromUtf8(item.text.data(), qsizetype(item.text.size()))),
                         font_of(item.font, scale_), {}};
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.prepare(QTransform(), laid.font);
        const QFontMetricsF metrics(laid.font);
        laid.line = QSizeF(metrics.horizontalAdvance(laid.text.text()), metrics.ascent() + metrics.descent());
        it = texts_.emplace(std::make_tuple(std::string(item.font.family), item.font.points, std::string(item.text)),
                            std::move(laid)).first;
    }
    return it->second;
}

BoardView::BoardView(QWidget *parent)
    : QWidget(parent)
{
    install_board_accessibility();
    resize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void BoardView::show_picture(Picture picture)
{
    picture_ = std::move(picture);
    update();
    tell_sheet_shown(this);
}

void BoardView::set_cursor(Cell cell)
{
    if (cell == cursor_)
        return;
    cursor_ = cell;
    if (hasFocus()) {
        update();
        tell_cursor_focused(this);
    }
}

QSize BoardView::sizeHint() const
{
    return QSize(BOARD_PIXELS, BOARD_PIXELS);
}

// A whole number of cells, each a multiple of 3 pixels: what the frame
// around the board gives it.
void BoardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const BoardScale scale{std::max(1, width() / SIZE)};
    if (scale == scale_)
        return;
    scale_ = scale;
    texts_.clear();
}

std::optional<Cell> BoardView::cell_under(QPoint at) const
{
    return cell_at(scale_.units(at.x()), scale_.units(at.y()));
}

QRect BoardView::cell_rect(Cell cell) const
{
    const Point corner = cell_corner(cell.row, cell.col);
    return QRect(scale_.whole_pixels(corner.x), scale_.whole_pixels(corner.y), scale_.cell, scale_.cell);
}

void BoardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour(BOARD_BACKGROUND));
    ItemPainter paint{*this, painter, {}, 0, nullptr};
    for (const Item &item : picture_)
        std::visit(paint, item);
    if (hasFocus())
        paint_cursor(painter, paint);
}

// An outline inside the cursor's cell, over its shading and marks; the
// cell's digits are painted again on top, so that none is hidden.
void BoardView::paint_cursor(QPainter &painter, ItemPainter &items)
{
    const QRect cell = cell_rect(cursor_);
    const int inset = scale_.width(CURSOR_INSET);
    const int width = scale_.width(CURSOR_WIDTH);
    const QRect outer = cell.adjusted(inset, inset, -inset, -inset);
    const QRect inner = outer.adjusted(width, width, -width, -width);
    const QColor highlight = palette().color(QPalette::Highlight);
    painter.fillRect(QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1)), highlight);
    painter.fillRect(QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight()), highlight);
    painter.fillRect(QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())), highlight);
    painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())), highlight);
    for (const Item &item : picture_)
        if (const auto *text = std::get_if<TextItem>(&item); text && cell_at(text->x, text->y) == cursor_)
            items(*text);
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at(pixel(event->position().x()), pixel(event->position().y()));
    // With the keyboard on the board, the cursor follows the click.
    if (hasFocus())
        if (const auto cell = cell_under(at))
            set_cursor(*cell);
    emit pressed(scale_.units(at.x()), scale_.units(at.y()));
}

// Qt's default turns the second press of a double click into another plain
// press, which would toggle a mark back or erase the number just committed.
// Here it is the double press and nothing else.
void BoardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit double_pressed(scale_.units(pixel(event->position().x())), scale_.units(pixel(event->position().y())));
}

// Keys act only while the board holds the keyboard, reached with Tab.
void BoardView::keyPressEvent(QKeyEvent *event)
{
    const auto key = hasFocus() ? board_key(event) : std::nullopt;
    if (key)
        emit key_pressed(*key);
    else
        QWidget::keyPressEvent(event);
}

// Qt tells the screen reader of the board's own focus after this returns;
// the cursor's cell is told afterwards, so that it is what is spoken.
void BoardView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    QTimer::singleShot(0, this, [this] { tell_cursor_focused(this); });
}

void BoardView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace quendle
