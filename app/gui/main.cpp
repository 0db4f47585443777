#include "error_boundary.h"
#include "sudoku_app.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    quendle::GuardedApplication app(argc, argv);
    QMainWindow root;
    quendle::SudokuApp sudoku(&root);
    root.show();
    return app.exec();
}
