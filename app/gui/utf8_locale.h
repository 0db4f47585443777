// SPDX-License-Identifier: GPL-3.0-or-later
// Qt reads and writes text as UTF-8 and, from Qt 6.8 on, warns on every
// start in a locale whose characters are not (the C locale of a minimal
// system or a service): "Detected locale "C" ...". Before Qt starts, the
// program asks for the same locale with UTF-8 characters instead; the
// language of Qt's own texts stays as it was.
#pragma once

namespace quendle {

void use_utf8_characters();

}  // namespace quendle
