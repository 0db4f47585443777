// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading_window.h"

#include "picture_reading.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace quendle {

namespace {

const QString TITLE = QStringLiteral("読み取った画像");
const QString TITLE_NO_LONGER = QStringLiteral("読み取った画像（今の盤とは合いません）");

constexpr int GAP = 8;  // between the main window and this one

}  // namespace

ReadingWindow::ReadingWindow(QWidget *main_window)
    : QWidget(main_window, Qt::Window)
    , main_window_(main_window)
{
    setWindowTitle(TITLE);
    setAccessibleName(TITLE);
    setAccessibleDescription(QStringLiteral("盤を読み取った画像です。確認するマスを枠で囲んでいます。Escape で閉じます。"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(180, 180);
}

void ReadingWindow::show_check(const ReadingCheck &check)
{
    if (check.picture) {
        shown_ = check;
        matches_ = true;
    } else {
        matches_ = false;
    }
    setWindowTitle(matches_ ? TITLE : TITLE_NO_LONGER);
    setAccessibleName(windowTitle());
    update();
}

QSize ReadingWindow::sizeHint() const
{
    const QSize picture = shown_.picture ? shown_.picture->size() : QSize(540, 540);
    return picture;
}

void ReadingWindow::open()
{
    if (!isVisible()) {
        resize(sizeHint());
        // To the right of the main window where the screen has room, else
        // to its left, else over its right edge.
        const QRect main = main_window_->frameGeometry();
        const QScreen *screen = main_window_->screen() ? main_window_->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(main.topLeft(), main.size() * 2);
        const int frame = main.width() - main_window_->width();  // the window system's border, both sides
        const int outer = width() + frame;
        int x = main.right() + 1 + GAP;
        if (x + outer > room.right() + 1)
            x = main.left() - GAP - outer >= room.left() ? main.left() - GAP - outer : room.right() + 1 - outer;
        move(std::max(x, room.left()), std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    }
    show();
    raise();
    activateWindow();
}

// The picture as large as the window lets it be, square, in the middle.
QRect ReadingWindow::picture_rect() const
{
    const int side = std::min(width(), height());
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void ReadingWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!shown_.picture)
        return;
    const QRect at = picture_rect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(at, *shown_.picture);
    // Each cell to check, framed inside its edges in the colour that flags
    // it on the board.
    const qreal scale = qreal(at.width()) / shown_.picture->width();
    const qreal cell = STRAIGHT_CELL * scale;
    const qreal width = std::max(3.0, cell / 10);
    const QPointF grid = QPointF(at.topLeft()) + QPointF(STRAIGHT_MARGIN, STRAIGHT_MARGIN) * scale;
    QPen pen(QColor(QLatin1StringView(DOUBT_COLOUR.data(), qsizetype(DOUBT_COLOUR.size()))));
    pen.setWidthF(width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < SIZE * SIZE; ++i)
        if (shown_.doubtful.test(std::size_t(i)))
            painter.drawRect(QRectF(grid + QPointF(i % SIZE * cell, i / SIZE * cell), QSizeF(cell, cell))
                                 .adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

void ReadingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace quendle
