// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_loader.h"

#include "reader_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <array>
#include <memory>

namespace quendle {

namespace {

// Reads a grid through a function pointer: the linked one when it is set, else an entry point
// resolved from a dynamic library. The library is looked for at the first read that needs it, and
// the entry is kept for later reads. The entry's status code then becomes either a returned
// reading or an exception.
vision::GridReading (*linked_reader)(const vision::ImageView &) = nullptr;

// Loaded once; stays loaded until the program ends (a QLibrary destroyed
// without unload() leaves its library loaded).
std::unique_ptr<QLibrary> reader_library;

vision::ReadGridEntry module_entry()
{
    // A failed search is kept too: null stays for the rest of the run, and each later read throws
    // without looking again.
    static const vision::ReadGridEntry entry = []() -> vision::ReadGridEntry {
        const QDir program(QCoreApplication::applicationDirPath());
        for (const QString &folder : {program.path(), program.filePath(QStringLiteral(QUENDLE_READER_FROM_PROGRAM))}) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(vision::READER_MODULE));
            if (!QFile::exists(path))
                continue;
            auto library = std::make_unique<QLibrary>(path);
            if (auto entry = reinterpret_cast<vision::ReadGridEntry>(library->resolve(vision::READ_GRID_ENTRY))) {
                reader_library = std::move(library);
                return entry;
            }
        }
        return nullptr;
    }();
    return entry;
}

}  // namespace

vision::GridReading read_grid_with_module(const vision::ImageView &image)
{
    if (linked_reader)
        return linked_reader(image);
    const vision::ReadGridEntry entry = module_entry();
    if (!entry)
        throw ReaderMissing("画像を読む部品（" + std::string(vision::READER_MODULE) + "）が見つからないか、読み込めません");
    vision::GridReading reading;
    // Zero-filled, so that it is an empty, terminated string even if the entry writes no message.
    std::array<char, 1024> why{};
    switch (entry(&image, &reading, why.data(), why.size())) {
    case 0:
        return reading;
    case 1:
        throw vision::NoGridFound(why.data());
    default:
        throw ReaderMissing(why.data());
    }
}

void use_linked_reader(vision::GridReading (*read)(const vision::ImageView &))
{
    linked_reader = read;
}

}  // namespace quendle
