// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the Yes and No of a question, the file dialogs) in the
// user's language. The program's own texts are Japanese in every locale.
#pragma once

class QCoreApplication;

namespace quendle {

void install_qt_translations(QCoreApplication &app);

}  // namespace quendle
