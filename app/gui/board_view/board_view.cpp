// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view/board_view.h"

#include "board_view/board_accessible.h"
#include "board/board_geometry.h"

#include <QContextMenuEvent>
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

}  // namespace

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
    // The board fills the widget but for a sliver when its size is not a
    // whole number of cells; the painter paints the board's own square.
    if (width() != scale_.board_pixels() || height() != scale_.board_pixels())
        painter.fillRect(rect(), colour(BOARD_BACKGROUND));
    BoardLook look{scale_, 1.0, false, std::nullopt, palette().color(QPalette::Highlight), doubtful_};
    if (hasFocus())
        look.cursor = cursor_;
    painter_.paint(painter, picture_, look);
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
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (held == Qt::ShiftModifier || held == Qt::ControlModifier) {
        link_drag_from_ = QPoint(scale_.units(at.x()), scale_.units(at.y()));
        link_drag_strong_ = held == Qt::ShiftModifier;
        return;
    }
    link_drag_from_.reset();
    emit pressed(scale_.units(at.x()), scale_.units(at.y()));
}

void BoardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !link_drag_from_)
        return;
    const QPoint from = *link_drag_from_;
    link_drag_from_.reset();
    const QPoint to(scale_.units(pixel(event->position().x())), scale_.units(pixel(event->position().y())));
    const auto cell_from = cell_at(from.x(), from.y()), cell_to = cell_at(to.x(), to.y());
    // Let go off the board, the drag is given up.
    if (!cell_from || !cell_to)
        return;
    if (cell_from != cell_to || hit_candidate(from.x(), from.y()) != hit_candidate(to.x(), to.y()))
        emit link_dragged(from.x(), from.y(), to.x(), to.y(), link_drag_strong_);
    else
        emit pressed(from.x(), from.y());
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
    if (hasFocus() && event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        emit colour_menu_wanted(cursor_, 0, mapToGlobal(cell_rect(cursor_).center()), true);
        return;
    }
    if (hasFocus() && handle_link_key(event))
        return;
    const auto key = hasFocus() ? board_key(event) : std::nullopt;
    if (key)
        emit key_pressed(*key);
    else
        QWidget::keyPressEvent(event);
}

// L, = or - waits for a digit, which it takes; any other key after one
// goes its own way.
bool BoardView::handle_link_key(const QKeyEvent *event)
{
    const std::optional<LinkKey> waiting = link_key_;
    link_key_.reset();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event->key();
    if (waiting && key >= Qt::Key_1 && key <= Qt::Key_9) {
        emit link_key(*waiting, key - Qt::Key_0);
        return true;
    }
    if (key == Qt::Key_L)
        link_key_ = LinkKey::Start;
    else if (key == Qt::Key_Equal)
        link_key_ = LinkKey::Strong;
    else if (key == Qt::Key_Minus)
        link_key_ = LinkKey::Weak;
    return link_key_.has_value();
}

// A right click, on the cell and mark slot under the pointer; the Menu
// key, on the cursor's cell while the board holds the keyboard.
void BoardView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QPoint at(event->pos());
        if (const auto cell = cell_under(at))
            emit colour_menu_wanted(*cell, hit_candidate(scale_.units(at.x()), scale_.units(at.y())), event->globalPos(),
                                    false);
    } else if (hasFocus()) {
        emit colour_menu_wanted(cursor_, 0, mapToGlobal(cell_rect(cursor_).center()), true);
    }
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
