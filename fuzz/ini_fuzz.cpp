// The INI parser and editor on arbitrary bytes. Besides not crashing, every edit must read
// back exactly and leave every other value as it was.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/common/Error.h"
#include "core/settings/IniDocument.h"

using tolvane::settings::IniDocument;

namespace {

const char* const kSections[] = {"Default", "Interface", "Preference", "General"};
const char* const kKeys[] = {"Skin", "Query", "OutputDir", "DateTimeColor", "x"};

std::vector<std::optional<QString>> ReadGrid(const IniDocument& document) {
    std::vector<std::optional<QString>> values;
    for (const char* section : kSections)
        for (const char* key : kKeys) {
            values.push_back(document.value(QString::fromLatin1(section), QString::fromLatin1(key)));
            (void)document.readInteger(QString::fromLatin1(section), QString::fromLatin1(key), 0);
        }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses which value to set and to what; the rest is the file.
    const unsigned choice = data[0];
    IniDocument document(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    const std::vector<std::optional<QString>> before = ReadGrid(document);
    (void)tolvane::settings::ParseIniInteger(QString::fromUtf8(document.bytes().left(64)));

    const size_t sectionIndex = choice % 4;
    const size_t keyIndex = (choice / 4) % 5;
    const QString values[] = {QString(), QStringLiteral(" padded "), QStringLiteral("\"q\""),
                              QStringLiteral("a=b;[c]")};
    const QString value = values[(choice / 20) % 4];
    const QString section = QString::fromLatin1(kSections[sectionIndex]);
    const QString key = QString::fromLatin1(kKeys[keyIndex]);
    try {
        document.setValue(section, key, value);
    } catch (const tolvane::Error&) {
        std::abort();  // the names and values above are all storable
    }

    const std::vector<std::optional<QString>> after = ReadGrid(document);
    for (size_t i = 0; i < after.size(); ++i) {
        if (i == sectionIndex * 5 + keyIndex) {
            if (after[i] != value) std::abort();
        } else if (after[i] != before[i]) {
            std::abort();
        }
    }
    return 0;
}
