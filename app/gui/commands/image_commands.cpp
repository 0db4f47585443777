// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's pictures: a puzzle read from a photo or a screenshot, chosen
// in a dialog, dropped on the window or named on the command line. What
// the reader finds goes on the board as a pasted position does: the digits
// become numbers and the marks read become marks, every other number, mark
// and colour goes, the focus stays, and the whole is one step to undo. The cells the reader was unsure of stay
// marked on the board until each is changed, and the picture can be shown
// beside the board to check them against.
#include "sudoku_app.h"

#include "commands/file_dialogs.h"
#include "error_boundary.h"
#include "message_box.h"
#include "picture_reading.h"
#include "reading_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

namespace quendle {

void SudokuApp::read_image()
{
    const QString path = ask_picture_path(root);
    if (!path.isEmpty())
        read_image_from(path);
}

bool SudokuApp::read_image_from(const QString &path)
{
    return take_reading(read_picture_file(path), path);
}

bool SudokuApp::open_file(const QString &path)
{
    return is_picture_file(path) ? read_image_from(path) : load_from(path);
}

bool SudokuApp::take_reading(const PictureReading &picture, const QString &path)
{
    if (!picture.read) {
        const QString title = QStringLiteral("画像読み込みエラー");
        const QString what = QStringLiteral("画像から問題を読み取れませんでした。");
        if (!path.isEmpty()) {
            report_file_error("read_image", title, what, path, picture.why_not);
        } else {
            report_error("read_image", picture.why_not.toStdString());
            warn(root, title, what + QStringLiteral("\n\n理由：") + picture.why_not);
        }
        return false;
    }
    const SheetGrids grids = position_of(picture.reading);
    Sheet after = sheet_;
    after.board = grids.board;
    after.candidates = grids.candidates;
    after.colours = Colouring{};  // a new position has none
    after.links.clear();
    after.guesses.clear();        // nor any guess
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove,
                 ReadingCheck{std::make_shared<const QImage>(straightened_grid(picture)), doubtful_cells(picture.reading)});
    const QString doubtful = doubt_notice(picture.reading);
    if (!doubtful.isEmpty()
        && inform_or(root, QStringLiteral("読み取りの確認"), doubtful, QStringLiteral("画像と見比べる")))
        show_read_picture();
    return true;
}

void SudokuApp::set_check(const ReadingCheck &check)
{
    check_ = check;
    canvas->set_doubtful(check_.doubtful);
    show_picture_entry->setEnabled(check_.picture != nullptr);
    if (picture_window_)
        picture_window_->show_check(check_);
}

void SudokuApp::show_read_picture()
{
    if (!check_.picture)
        return;
    if (!picture_window_)
        picture_window_ = new ReadingWindow(root);
    picture_window_->show_check(check_);
    picture_window_->open();
}

// The keyboard's cursor on the next cell to check, with the keyboard on
// the board, wherever the keyboard was. Coming from elsewhere, the first
// (or the last) cell to check, in reading order.
void SudokuApp::go_to_doubtful_cell(bool forward)
{
    const Cell from = canvas->hasFocus() ? canvas->cursor() : forward ? Cell{SIZE - 1, SIZE - 1} : Cell{0, 0};
    const auto cell = next_doubtful(check_.doubtful, from, forward);
    if (!cell)
        return;
    canvas->set_cursor(*cell);
    if (!canvas->hasFocus())
        canvas->setFocus(Qt::OtherFocusReason);
}

// A file dropped on the window opens as the command line opens it.
bool SudokuApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == root && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (urls.size() != 1 || !urls.first().isLocalFile())
            return false;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop) {
            const QString path = urls.first().toLocalFile();
            guarded("open_file", [&] { open_file(path); });
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quendle
