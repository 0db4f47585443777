#include "board_view.h"

#include "board_geometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quendle {

namespace {

QColor colour(std::string_view name)
{
    return QColor(QLatin1StringView(name.data(), qsizetype(name.size())));
}

QFont font(const FontSpec &face)
{
    QFont f(QString::fromUtf8(face.family.data(), qsizetype(face.family.size())));
    f.setPointSize(face.points);
    return f;
}

// Pointer positions may be fractional; the board works in whole pixels,
// rounded down so that -0.5 stays left of the board.
int pixel(qreal v)
{
    return int(std::floor(v));
}

struct ItemPainter {
    QPainter &painter;

    void operator()(const FilledRect &r) const
    {
        painter.fillRect(QRect(QPoint(r.x0, r.y0), QPoint(r.x1 - 1, r.y1 - 1)), colour(r.fill));
    }

    void operator()(const TextItem &t) const
    {
        painter.setFont(font(t.font));
        painter.setPen(colour(t.colour));
        // A box much larger than any digit, centred on the point.
        const QRect box(t.x - CELL_SIZE, t.y - CELL_SIZE, 2 * CELL_SIZE, 2 * CELL_SIZE);
        painter.drawText(box, Qt::AlignCenter, QString::fromStdString(t.text));
    }

    void operator()(const Line &l) const
    {
        painter.setPen(QPen(colour(l.colour), l.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(l.x0, l.y0, l.x1, l.y1);
    }
};

}  // namespace

BoardView::BoardView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(BOARD_PIXELS, BOARD_PIXELS);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardView::show_picture(Picture picture)
{
    picture_ = std::move(picture);
    update();
}

void BoardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour(BOARD_BACKGROUND));
    const ItemPainter paint{painter};
    for (const Item &item : picture_)
        std::visit(paint, item);
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(pixel(event->position().x()), pixel(event->position().y()));
}

// Qt's default turns the second press of a double click into another plain
// press, which would toggle a mark back or erase the number just committed.
// Here it is the double press and nothing else.
void BoardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit double_pressed(pixel(event->position().x()), pixel(event->position().y()));
}

}  // namespace quendle
