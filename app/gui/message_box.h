// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes: Qt's own, whose words a screen reader also
// finds as the box's text. Newer screen readers read a box's text from its
// labels only when it has three words parted by spaces, which a Japanese
// sentence never has; older ones read the labels and nothing else, so the
// words are given once either way.
#pragma once

#include <QString>

class QWidget;

namespace quendle {

void warn(QWidget *parent, const QString &title, const QString &text);
void inform(QWidget *parent, const QString &title, const QString &text);
// An information box with a second button beside OK, which stays the
// default; true when the user pressed the second one.
bool inform_or(QWidget *parent, const QString &title, const QString &text, const QString &other);
// True when the user answers Yes.
bool ask(QWidget *parent, const QString &title, const QString &text);

}  // namespace quendle
