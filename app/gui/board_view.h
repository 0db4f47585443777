// SPDX-License-Identifier: GPL-3.0-or-later
// The board surface: paints the picture it was last given and reports
// left-button presses in board pixels. It holds no sheet state of its own.
#pragma once

#include "board_picture.h"

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QWidget>

#include <map>
#include <string>
#include <tuple>

namespace quendle {

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget *parent = nullptr);

    void show_picture(Picture picture);
    const Picture &picture() const { return picture_; }

signals:
    void pressed(int x, int y);
    void double_pressed(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Text laid out once and kept: the board only ever shows nine marks and
    // nine numbers, and laying them out again on every paint was most of
    // the paint's time.
    struct LaidOutText {
        QStaticText text;
        QFont font;
        QSizeF line;  // the text's advance by the line's height, without leading
    };
    const LaidOutText &laid_out(const TextItem &item);
    struct ItemPainter;

    Picture picture_;
    // Keyed by font family, size and text, owned here; looked up without a copy.
    std::map<std::tuple<std::string, int, std::string>, LaidOutText, std::less<>> texts_;
};

}  // namespace quendle
