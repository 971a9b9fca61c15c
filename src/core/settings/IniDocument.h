#pragma once
// The text of an INI file, parsed without losing anything: every line (comments, blank
// lines, unknown sections and keys, odd bytes) is kept exactly, so that setting one value
// changes only that value's line. Section and key names match without regard to case; the
// first matching section and the first matching key in it count. Input is untrusted: any
// bytes parse, nothing is read past the buffer.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tolvane::settings {

// Longest value a read returns, in characters; longer stored values are cut.
inline constexpr int kMaxValueLength = 2047;

class IniDocument {
public:
    IniDocument() = default;
    // Parses `bytes` (UTF-8, optional BOM, LF or CRLF line ends).
    explicit IniDocument(QByteArray bytes);

    const QByteArray& bytes() const { return bytes_; }

    // The stored text of a key, cut to kMaxValueLength characters; nullopt when the section
    // or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Typed reads with the file's forms; a missing key, or a bool or integer that is not a
    // number, gives `defaultValue`.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Sets a value: replaces the key's line when it exists, else adds the key at the end of
    // its section, else appends the section. Every other line stays byte for byte.
    // Throws tolvane::Error for names that cannot be stored (empty, line breaks, '=' in a
    // key, ']' in a section) and for a value holding a line break.
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        qsizetype start = 0;   // offset of the line's first byte
        qsizetype length = 0;  // bytes up to, not including, its line end
        qsizetype next = 0;    // offset of the following line
    };
    void parse();
    // Index of the first line of the first section called `section` (the header), or -1.
    qsizetype findSection(const QString& section) const;
    // Index of the first line of that section holding `key`, or -1.
    qsizetype findKey(qsizetype sectionHeader, const QString& key) const;

    QByteArray bytes_;
    std::vector<Line> lines_;
};

// Parses an integer in the file's forms: optional sign, then decimal digits, or hexadecimal
// digits after "$", "0x" or "0X" (up to 8 of them, taken as 32 bits). Surrounding blanks
// are allowed. nullopt for anything else, including out-of-range decimals.
std::optional<int> ParseIniInteger(const QString& text);

}  // namespace tolvane::settings
