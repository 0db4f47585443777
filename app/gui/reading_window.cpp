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
// A picture narrower than this does not let a digit be told apart.
constexpr int SMALLEST_BESIDE = 300;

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
        // Beside the main window, on the side with more room, as large as
        // the picture or that room; where neither side has room for a
        // readable picture, over the main window's far edge.
        const QRect main = main_window_->frameGeometry();
        const QScreen *screen = main_window_->screen() ? main_window_->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(main.topLeft(), main.size() * 2);
        const int frame = main.width() - main_window_->width();  // the window system's border, both sides
        const int right = room.right() - main.right() - GAP - frame;
        const int left = main.left() - room.left() - GAP - frame;
        const int beside = std::max(right, left);
        const int side = std::min({sizeHint().width(), room.height() - (main.height() - main_window_->height()),
                                   std::max(beside, SMALLEST_BESIDE)});
        resize(side, side);
        int x = right >= left ? main.right() + 1 + GAP : main.left() - GAP - side - frame;
        if (beside < SMALLEST_BESIDE)
            x = room.right() + 1 - side - frame;
        move(std::max(x, room.left()), std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() + 1 - side)));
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
