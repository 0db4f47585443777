// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace quendle {

void use_utf8_characters()
{
    // The locale the environment asks for, as Qt reads it; one that is not
    // installed is left for Qt to report.
    if (!std::setlocale(LC_ALL, ""))
        return;
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    // Its language with UTF-8 characters, or the C locale's.
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@")) + ".UTF-8";
    if (!std::setlocale(LC_CTYPE, name.c_str())) {
        name = "C.UTF-8";
        if (!std::setlocale(LC_CTYPE, name.c_str()))
            return;
    }
    // Qt reads the environment again, where LC_ALL would win over LC_CTYPE:
    // the other categories keep its value.
    if (const char *all = std::getenv("LC_ALL"); all && *all) {
        const std::string value = all;
        for (const char *category : {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME"})
            setenv(category, value.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", name.c_str(), 1);
}

}  // namespace quendle
