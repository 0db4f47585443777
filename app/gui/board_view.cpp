// SPDX-License-Identifier: GPL-3.0-or-later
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

QFont font_of(const FontSpec &face)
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
        painter.fillRect(QRect(QPoint(r.x0, r.y0), QPoint(r.x1 - 1, r.y1 - 1)), colour(r.fill));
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
        painter.drawStaticText(QPointF(t.x - laid.line.width() / 2, t.y - laid.line.height() / 2), laid.text);
    }

    void operator()(const Line &l)
    {
        use_pen(l.colour, l.width);
        painter.drawLine(l.x0, l.y0, l.x1, l.y1);
    }
};

const BoardView::LaidOutText &BoardView::laid_out(const TextItem &item)
{
    auto it = texts_.find(std::make_tuple(item.font.family, item.font.points, item.text));
    if (it == texts_.end()) {
        LaidOutText laid{QStaticText(QString::fromUtf8(item.text.data(), qsizetype(item.text.size()))),
                         font_of(item.font), {}};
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
    ItemPainter paint{*this, painter};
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
