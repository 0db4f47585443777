// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal dialogs a command opens, one answer per dialog in the
// order they appear, and keeps what each dialog showed. A dialog beyond
// the given answers is cancelled and noted, so a test never hangs on it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTimer>

#include <functional>

class ModalAnswerer : public QObject {
public:
    using Answer = std::function<void(QWidget *)>;

    struct Seen {
        QString kind;   // "message", "file" or "print"
        QString title;  // window title
        QString text;   // message text
        QStringList filters;
        QString suffix;
        bool saving = false;
    };

    explicit ModalAnswerer(QList<Answer> answers)
        : answers_(std::move(answers))
    {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::look);
        timer_.start(5);
    }

    const QList<Seen> &seen() const { return seen_; }

    static Answer press(QMessageBox::StandardButton which)
    {
        return [which](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->button(which))
                box->button(which)->click();
            else
                qobject_cast<QDialog *>(w)->reject();
        };
    }

    static Answer cancel()
    {
        return [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); };
    }

    // Types a name into a file dialog and accepts it.
    static Answer choose(const QString &path)
    {
        return [path](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            // The folder first, then the name typed into the name field
            // (selectFile() leaves a field that has the focus alone).
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QFileInfo(path).fileName());
            static_cast<QDialog *>(dialog)->accept();  // as the Save or Open button does
        };
    }

private:
    void look()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == current_.data() || !w->isVisible())
            return;
        current_ = w;
        Seen seen;
        seen.title = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen.kind = "message";
            seen.text = box->text();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            seen.kind = "file";
            seen.filters = dialog->nameFilters();
            seen.suffix = dialog->defaultSuffix();
            seen.saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        } else if (qobject_cast<QPrintDialog *>(w)) {
            seen.kind = "print";
        }
        seen_.append(seen);
        const Answer answer = answers_.isEmpty() ? cancel() : answers_.takeFirst();
        // Answer from the dialog's own event loop, once it is fully shown.
        QTimer::singleShot(0, w, [w, answer] { answer(w); });
    }

    QList<Answer> answers_;
    QList<Seen> seen_;
    QPointer<QWidget> current_;
    QTimer timer_;
};
