// SPDX-License-Identifier: GPL-3.0-or-later
// The application: the main window, its menu bar and number bar, the board,
// and every command (the file commands live in file_commands.cpp, the edit
// keys and the undo history's road in edit_commands.cpp). The sheet is the
// single source of truth; each change to it is followed by a full repaint.
#pragma once

#include "board/board_input.h"
#include "board/board_keys.h"
#include "board/guess_words.h"
#include "board/house_words.h"
#include "board/mark_filter.h"
#include "board_view/board_view.h"
#include "files/export_format.h"
#include "sheet/sheet.h"
#include "commands/sheet_history.h"
#include "reading_check.h"

#include <QObject>
#include <QPoint>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QPrinter;
class QPushButton;
class QUndoStack;

namespace quendle {

struct PictureReading;

class SudokuApp : public QObject {
    Q_OBJECT
public:
    explicit SudokuApp(QMainWindow *root);

    const Sheet &sheet() const { return sheet_; }

    // Number bar
    void select_focus_number(int n);
    void clear_all();
    void show_help();

    // Board
    void on_click(int x, int y);
    void on_double_click(int x, int y);
    // A key on the board, at its cursor.
    void on_key(BoardKey key);

    // File menu; the *_to / *_from halves do the work once a path is chosen.
    void save_game();
    void load_game();
    bool save_to(const QString &path);
    bool load_from(const QString &path);
    // A puzzle read from a picture: chosen in a dialog, from a file, or
    // on the clipboard. A file given to the program (on the command line,
    // or dropped on the window) is read as a picture or loaded as a sheet
    // by what it holds.
    void read_image();
    bool read_image_from(const QString &path);
    bool open_file(const QString &path);
    // What the last reading left to check: the picture in a window beside
    // this one, and the keyboard's cursor taken to the next (or the
    // previous) cell still marked as doubtful.
    const ReadingCheck &reading_check() const { return check_; }
    void show_read_picture();
    void go_to_doubtful_cell(bool forward = true);

    // Colours to follow chains: the menu for a cell and the mark in `slot`
    // (a right click), or for a cell and each of its marks (the keyboard);
    // a colour k (0 for none) on a cell or a mark, and every colour wiped.
    std::unique_ptr<QMenu> colour_menu(Cell cell, int slot, bool from_keyboard);
    void show_colour_menu(Cell cell, int slot, QPoint at, bool from_keyboard);
    void colour_cell(Cell cell, int k);
    void colour_mark(Cell cell, int n, int k);
    void clear_colours();

    // Links for chains: drawn between two marks (a drag with Shift for a
    // strong link, with Ctrl for a weak one, or from the marks' menu: its
    // start at one mark, its end at another), taken off one at a time or
    // all at once, each one step to undo; the chains copied as the forums
    // write them, and a chain from a forum pasted onto the position.
    void draw_link(const Link &link);
    void drag_link(int x0, int y0, int x1, int y1, bool strong);
    void start_link(Cell cell, int n);
    // L, =, - and a digit on the board: a link started at the cursor's
    // mark, or ended there (strong or weak) and the next one started.
    void on_link_key(LinkKey key, int n);
    const std::optional<LinkEnd> &link_start() const { return link_start_; }
    void remove_link(const Link &link);
    void clear_links();
    void copy_chains();
    void paste_chains(const std::string &text);
    // The links' entries of a mark's menu: for the mark under the pointer,
    // or a submenu for each mark of the cell (the keyboard).
    void add_link_entries(QMenu *menu, Cell cell, int slot, bool from_keyboard);
    // Guesses (仮置き): one started from the position as it stands, and the
    // innermost dropped (its starting point put back) or kept (what it
    // wrote passes to the guess around it, or becomes ordinary); each is
    // one step to undo.
    void start_guess();
    void drop_guess();
    void keep_guess();

    // The board on paper, and in a PDF, SVG or PNG file.
    void print_sheet();
    void export_sheet();
    bool print_to(QPrinter &printer);
    bool export_to(const QString &path, ExportFormat format);

    // Edit keys: undo and redo, the board copied as 81 characters or as a
    // pencilmark grid, and pasted from either.
    void undo();
    void redo();
    void copy_puzzle();
    void copy_grid();
    void paste_puzzle();

    // The filter of marks, a view the sheet knows nothing of: set from its
    // menu entries, or the next one in turn from the window's key; the
    // picture it shows on the screen, on paper and in files. A row,
    // column or box of the cursor, and the box's cells of two marks, said
    // to the screen reader.
    MarkFilter mark_filter() const { return mark_filter_; }
    void set_mark_filter(MarkFilter filter);
    void next_mark_filter();
    Picture board_picture() const;
    void say_house(House house);
    void say_two_mark_cells();

    // Recolours the number buttons, then repaints the board.
    void finish_move();
    // Repaints the whole board from the sheet.
    void redraw();

    QMainWindow *const root;
    QMenu *file_menu = nullptr;
    QAction *show_picture_entry = nullptr;
    QAction *clear_colours_entry = nullptr;
    QAction *clear_links_entry = nullptr;
    QAction *copy_chains_entry = nullptr;
    QAction *start_guess_entry = nullptr;
    QAction *drop_guess_entry = nullptr;
    QAction *keep_guess_entry = nullptr;
    std::map<MarkFilter, QAction *> mark_filter_entries;
    QPushButton *clear_button = nullptr;
    std::map<int, QPushButton *> num_buttons;
    BoardView *canvas = nullptr;
    QUndoStack *history = nullptr;

signals:
    void redrawn();

private:
    void create_widgets();
    void add_link_menu_entries(QMenu *menu);
    // The guesses' entries and keys, and their state in the window's
    // title and the entries.
    void create_guess_entries();
    void show_guess_state();
    void move_guess(GuessMove move);
    void bind_keys();
    void add_mark_filter_entries();
    void bind_mark_filter_keys();
    // Makes `after` the sheet as one undoable step, then refreshes. The
    // reading's check goes on, less the cells changed, unless one is given.
    void change_sheet(const Sheet &after, SheetStep::Kind kind, Refresh refresh,
                      std::optional<ReadingCheck> check_after = std::nullopt);
    void apply_step(const SheetChange &change, bool forward, const ReadingCheck &check, Refresh refresh);
    // Makes `check` the one the board and the picture's window show.
    void set_check(const ReadingCheck &check);
    void refresh(Refresh refresh);
    // Puts a picture's reading on the board, or tells why there is none.
    bool take_reading(const PictureReading &reading, const QString &path);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tells why a paste was refused; with the forms that can be pasted.
    void refuse_paste(const std::string &reasons, bool with_forms);
    void report_file_error(std::string_view command, const QString &title, const QString &what,
                           const QString &path, const QString &reason);

    Sheet sheet_;
    QString plain_title_;
    MarkFilter mark_filter_ = MarkFilter::Off;
    ReadingCheck check_;
    class ReadingWindow *picture_window_ = nullptr;
    // The step of the press just handled, which a double press may join.
    const QUndoCommand *last_press_step_ = nullptr;
    // Where a link drawn from the menus starts, until its end is chosen.
    std::optional<LinkEnd> link_start_;
};

}  // namespace quendle
