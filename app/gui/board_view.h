// The board surface: paints the picture it was last given and reports
// left-button presses in board pixels. It holds no sheet state of its own.
#pragma once

#include "board_picture.h"

#include <QWidget>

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
    Picture picture_;
};

}  // namespace quendle
