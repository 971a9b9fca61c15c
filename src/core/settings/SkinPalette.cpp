/*
 * Builds a QPalette from the palette comment of a skin style sheet. PaletteSection finds the
 * comment's text, and ParseLine turns each of its lines into an optional group, a role and a
 * colour, dropping any line it cannot read. ReadSkinPalette then applies them in layers: the
 * Window and Button colours seed QPalette's derived roles, ungrouped lines set every group, the
 * disabled text colours are blended toward their backgrounds, and grouped lines come last so they
 * override everything before them.
 */
#include "core/settings/SkinPalette.h"

#include <QColor>
#include <QMetaEnum>
#include <vector>

namespace tolvane::settings {

namespace {

struct PaletteEntry {
    std::optional<QPalette::ColorGroup> group;  // none: every group
    QPalette::ColorRole role;
    QColor color;
};

// The text of the first comment that starts with the word "palette", without that word.
std::optional<QString> PaletteSection(const QString& sheet) {
    qsizetype from = 0;
    while (true) {
        const qsizetype open = sheet.indexOf(QLatin1String("/*"), from);
        if (open < 0) return std::nullopt;
        qsizetype close = sheet.indexOf(QLatin1String("*/"), open + 2);
        // An unclosed comment runs to the end of the sheet; the next search then starts past the
        // end, finds nothing and ends the loop.
        if (close < 0) close = sheet.size();
        const QString text = sheet.mid(open + 2, close - open - 2).trimmed();
        const QLatin1String word("palette");
        if (text.startsWith(word, Qt::CaseInsensitive) && (text.size() == word.size() || text[word.size()].isSpace()))
            return text.mid(word.size());
        from = close + 2;
    }
}

std::optional<QPalette::ColorRole> RoleNamed(QStringView name) {
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (int i = 0; i < roles.keyCount(); ++i) {
        const auto role = static_cast<QPalette::ColorRole>(roles.value(i));
        // Enum keys whose value is outside 0..NColorRoles-1, NColorRoles itself among them, are
        // never matched as roles.
        if (role < 0 || role >= QPalette::NColorRoles) continue;
        if (name.compare(QLatin1String(roles.key(i)), Qt::CaseInsensitive) == 0) return role;
    }
    return std::nullopt;
}

std::optional<PaletteEntry> ParseLine(QStringView line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    // Everything before the first colon is the name: in "Disabled.Text: #9aa1ab" the name is
    // "Disabled.Text" and the colour text is "#9aa1ab".
    QStringView name = line.left(colon).trimmed();
    PaletteEntry entry{};
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Only the first dot splits the name, and an unknown group drops the whole line rather than
    // treating it as ungrouped.
    if (dot >= 0) {
        const QStringView group = name.left(dot);
        if (group.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0)
            entry.group = QPalette::Active;
        else if (group.compare(QLatin1String("Inactive"), Qt::CaseInsensitive) == 0)
            entry.group = QPalette::Inactive;
        else if (group.compare(QLatin1String("Disabled"), Qt::CaseInsensitive) == 0)
            entry.group = QPalette::Disabled;
        else
            return std::nullopt;
        name = name.mid(dot + 1);
    }
    const std::optional<QPalette::ColorRole> role = RoleNamed(name);
    if (!role) return std::nullopt;
    entry.role = *role;
    // An empty or unreadable colour gives an invalid QColor, and the line is dropped.
    entry.color = QColor::fromString(line.mid(colon + 1).trimmed());
    if (!entry.color.isValid()) return std::nullopt;
    return entry;
}

QColor Halfway(const QColor& a, const QColor& b) {
    // Each channel is averaged and rounded down: black (0) with white (255) gives 127, that is
    // #7f7f7f.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2,
                  (a.alpha() + b.alpha()) / 2);
}

}  // namespace

std::optional<QPalette> ReadSkinPalette(const QString& styleSheet, const QPalette& base) {
    const std::optional<QString> section = PaletteSection(styleSheet);
    if (!section) return std::nullopt;

    std::vector<PaletteEntry> entries;
    for (QStringView line : QStringView(*section).split(QLatin1Char('\n')))
        if (std::optional<PaletteEntry> entry = ParseLine(line)) entries.push_back(*entry);

    // An empty group matches only ungrouped lines, so "Active.Window" is never taken for the
    // ungrouped Window.
    const auto given = [&](QPalette::ColorRole role, std::optional<QPalette::ColorGroup> group) -> const QColor* {
        const QColor* found = nullptr;
        for (const PaletteEntry& entry : entries)
            if (entry.role == role && entry.group == group) found = &entry.color;  // the last line for a role wins
        return found;
    };
    const QColor* window = given(QPalette::Window, std::nullopt);
    const QColor* button = given(QPalette::Button, std::nullopt);
    // QPalette(button, window) derives the roles the skin leaves out, such as Light, Dark and Mid,
    // from these two colours.
    QPalette palette(button ? *button : base.color(QPalette::Button), window ? *window : base.color(QPalette::Window));

    for (const PaletteEntry& entry : entries)
        if (!entry.group) palette.setColor(entry.role, entry.color);  // every group

    const struct {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button}};
    // The blend uses the Active background as it stands after the ungrouped lines and before the
    // grouped ones; for example, Text #000000 on Base #ffffff gives a Disabled Text of #7f7f7f.
    for (const auto& pair : pairs)
        if (const QColor* text = given(pair.text, std::nullopt))
            palette.setColor(QPalette::Disabled, pair.text,
                             Halfway(*text, palette.color(QPalette::Active, pair.background)));

    // Applied last, so "Disabled.Text" overrides both the blend and any ungrouped Text.
    for (const PaletteEntry& entry : entries)
        if (entry.group) palette.setColor(*entry.group, entry.role, entry.color);
    return palette;
}

}  // namespace tolvane::settings
