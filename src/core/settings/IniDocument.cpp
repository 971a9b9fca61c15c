/*
 * Keeps an INI file as its raw bytes plus a table of line offsets, so reads decode only the spans
 * they need and writes splice new bytes into the buffer without touching other lines. parse()
 * rebuilds the line table from bytes_, and setValue calls it last after every change. Lookups go
 * from findSection to findKey to KeyAndValue over those spans, matching names without regard to
 * case. Values are unquoted and cut on read; setValue quotes those that would otherwise lose
 * blanks or quotes.
 */
#include "core/settings/IniDocument.h"

#include <cstdint>

#include "core/common/Error.h"

namespace tolvane::settings {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Only space and tab count as blanks; any other whitespace stays part of a name or value.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// [begin, end) of `bytes` without surrounding blanks.
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// A line of only blanks gives an empty span with begin equal to end.
Span Trim(const QByteArray& bytes, Span span) {
    while (span.begin < span.end && IsBlank(bytes[span.begin])) ++span.begin;
    while (span.end > span.begin && IsBlank(bytes[span.end - 1])) --span.end;
    return span;
}

QString Decode(const QByteArray& bytes, Span span) {
    // Bytes that are not valid UTF-8 decode to replacement characters instead of failing.
    return QString::fromUtf8(bytes.constData() + span.begin, span.size());
}

bool NameMatches(const QByteArray& bytes, Span span, const QString& name) {
    return QString::compare(Decode(bytes, span), name, Qt::CaseInsensitive) == 0;
}

// The name between '[' and the first ']' when the line is a section header.
bool SectionName(const QByteArray& bytes, Span line, Span* name) {
    // Text after the first ']' is ignored, so "[Limits] ; note" names Limits. A line with '[' and
    // no ']' is neither a header nor a key line.
    const Span text = Trim(bytes, line);
    if (text.size() < 2 || bytes[text.begin] != '[') return false;
    for (qsizetype i = text.begin + 1; i < text.end; ++i) {
        if (bytes[i] == ']') {
            *name = Trim(bytes, {text.begin + 1, i});
            return true;
        }
    }
    return false;
}

// Splits "key = value"; false for comments, headers and lines without '=' or without a key.
bool KeyAndValue(const QByteArray& bytes, Span line, Span* key, Span* value, qsizetype* equals) {
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c", while "=x" is rejected for
    // its empty key.
    const Span text = Trim(bytes, line);
    if (text.size() == 0) return false;
    const char first = bytes[text.begin];
    if (first == ';' || first == '#' || first == '[') return false;
    for (qsizetype i = text.begin; i < text.end; ++i) {
        if (bytes[i] == '=') {
            *key = Trim(bytes, {text.begin, i});
            *value = Trim(bytes, {i + 1, text.end});
            *equals = i;
            return key->size() > 0;
        }
    }
    return false;
}

// A stored value reads back without its surrounding blanks and without one pair of
// enclosing double quotes; a value that would lose either is written inside quotes, so
// every text without line breaks reads back exactly as it was written.
QString UnquoteValue(QString text) {
    // Example: "\"  x \"" reads back as "  x ". A lone `"` is left as it is.
    if (text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

QString QuoteValueIfNeeded(const QString& value) {
    // An empty value is stored bare after '=' and reads back as empty.
    if (value.isEmpty()) return value;
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const bool quoted = value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"');
    // " x" is stored as "\" x\"". "\"a\"" is stored as "\"\"a\"\"", from which UnquoteValue strips
    // one pair to give "\"a\"" back.
    if (blank(value.front()) || blank(value.back()) || quoted) return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// The first `limit` characters (code points, so a surrogate pair is never split).
QString CutToCharacters(const QString& text, int limit) {
    // Fewer UTF-16 units than `limit` means fewer characters too. A lone surrogate counts as one
    // character.
    if (text.size() <= limit) return text;
    qsizetype units = 0;
    for (int count = 0; count < limit && units < text.size(); ++count)
        units += (text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate()) ? 2 : 1;
    return text.left(units);
}

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }

}  // namespace

IniDocument::IniDocument(QByteArray bytes) : bytes_(std::move(bytes)) { parse(); }

void IniDocument::parse() {
    lines_.clear();
    // The BOM is skipped only for line offsets; it stays in bytes_ and is written back unchanged.
    qsizetype position = bytes_.startsWith(kUtf8Bom) ? 3 : 0;
    const qsizetype size = bytes_.size();
    while (position < size) {
        const qsizetype newline = bytes_.indexOf('\n', position);
        const qsizetype lineEnd = newline < 0 ? size : newline;
        qsizetype contentEnd = lineEnd;
        // Only a '\r' just before the '\n' or the buffer end is left out of the content; a '\r'
        // elsewhere stays in the line.
        if (contentEnd > position && bytes_[contentEnd - 1] == '\r') --contentEnd;
        // Example: "a=1\r\nb=2" gives {0,3,5} and {5,3,8}.
        lines_.push_back({position, contentEnd - position, newline < 0 ? size : newline + 1});
        position = newline < 0 ? size : newline + 1;
    }
}

qsizetype IniDocument::findSection(const QString& section) const {
    // Linear scan; the first matching header wins even when a later section has the same name.
    for (size_t i = 0; i < lines_.size(); ++i) {
        Span name;
        if (SectionName(bytes_, {lines_[i].start, lines_[i].start + lines_[i].length}, &name) &&
            NameMatches(bytes_, name, section))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

qsizetype IniDocument::findKey(qsizetype sectionHeader, const QString& key) const {
    // Stops at the next header, so keys in a later section of the same name are never found.
    for (size_t i = static_cast<size_t>(sectionHeader) + 1; i < lines_.size(); ++i) {
        const Span line{lines_[i].start, lines_[i].start + lines_[i].length};
        Span ignored, name, value;
        qsizetype equals = 0;
        if (SectionName(bytes_, line, &ignored)) return -1;
        if (KeyAndValue(bytes_, line, &name, &value, &equals) && NameMatches(bytes_, name, key))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const qsizetype header = findSection(section);
    if (header < 0) return std::nullopt;
    const qsizetype index = findKey(header, key);
    if (index < 0) return std::nullopt;
    const Line& line = lines_[static_cast<size_t>(index)];
    Span name, value;
    qsizetype equals = 0;
    // The result is not checked because findKey matched this line through KeyAndValue, so it
    // succeeds again.
    KeyAndValue(bytes_, {line.start, line.start + line.length}, &name, &value, &equals);
    // Unquoting happens before cutting, so the limit counts characters of the unquoted text.
    return CutToCharacters(UnquoteValue(Decode(bytes_, value)), kMaxValueLength);
}

QString IniDocument::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

int IniDocument::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = value(section, key);
    if (!text) return defaultValue;
    // A value that is present but not an integer, such as "abc" or "1.5", also gives the default.
    return ParseIniInteger(*text).value_or(defaultValue);
}

bool IniDocument::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any nonzero integer is true, e.g. "2" or "$FF"; a word like "yes" is not a number and gives
    // the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    // These rules keep the written header parsing back to the same name: Trim would drop outer
    // blanks, and a ']' would end the name early.
    if (section.isEmpty() || section.trimmed() != section || HasLineBreak(section) ||
        section.contains(QLatin1Char(']')))
        throw Error(QStringLiteral("\"%1\" cannot be a section name").arg(section));
    // An '=' would split the key, and a leading ';', '#' or '[' would make the line a comment or
    // header.
    if (key.isEmpty() || key.trimmed() != key || HasLineBreak(key) || key.contains(QLatin1Char('=')) ||
        key.front() == QLatin1Char(';') || key.front() == QLatin1Char('#') || key.front() == QLatin1Char('['))
        throw Error(QStringLiteral("\"%1\" cannot be a key name").arg(key));
    if (HasLineBreak(value)) throw Error(QStringLiteral("the value of %1 holds a line break").arg(key));

    // New lines follow the file's own line ends.
    const qsizetype firstBreak = bytes_.indexOf('\n');
    // Only the first line end decides. With no '\n', or a '\n' as the first byte, new lines use
    // LF, and the `> 0` test keeps the index in range.
    const QByteArray eol = firstBreak > 0 && bytes_[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    const QByteArray encodedValue = QuoteValueIfNeeded(value).toUtf8();
    // Written with no blanks around '='.
    const QByteArray keyLine = key.toUtf8() + '=' + encodedValue;
    // Ends an unterminated last line; a lone '\r' there already is the first half of one.
    const auto lineEndAfterLastLine = [&]() -> QByteArray { return bytes_.endsWith('\r') ? "\n" : eol; };

    const qsizetype header = findSection(section);
    if (header >= 0) {
        const qsizetype index = findKey(header, key);
        if (index >= 0) {
            // Keep the line's own spelling of the key and its indentation; replace the value.
            const Line& line = lines_[static_cast<size_t>(index)];
            Span name, oldValue;
            qsizetype equals = 0;
            KeyAndValue(bytes_, {line.start, line.start + line.length}, &name, &oldValue, &equals);
            // Replaces everything from just after '=' to the end of the line's content. The key's
            // spelling, its indentation and the line's own end bytes stay.
            bytes_.replace(equals + 1, line.start + line.length - (equals + 1), encodedValue);
        } else {
            // After the section's last key (or its header), before any comment or blank
            // lines that lead into the next section.
            size_t after = static_cast<size_t>(header);
            // `after` ends on the last key line before the next header, so trailing comments and
            // blank lines stay below the new key.
            for (size_t i = after + 1; i < lines_.size(); ++i) {
                const Span line{lines_[i].start, lines_[i].start + lines_[i].length};
                Span ignored, name, oldValue;
                qsizetype equals = 0;
                if (SectionName(bytes_, line, &ignored)) break;
                if (KeyAndValue(bytes_, line, &name, &oldValue, &equals)) after = i;
            }
            const Line& line = lines_[after];
            // A last line may end in a lone '\r': that is no line end to write after.
            const bool terminated = line.next > 0 && bytes_[line.next - 1] == '\n';
            if (terminated)
                bytes_.insert(line.next, keyLine + eol);
            else
                bytes_.insert(line.next, lineEndAfterLastLine() + keyLine);
        }
    } else {
        QByteArray addition;
        // An unterminated last line is ended before the new section is added.
        if (!bytes_.isEmpty() && !bytes_.endsWith('\n')) addition += lineEndAfterLastLine();
        if (!lines_.empty() &&
            Trim(bytes_, {lines_.back().start, lines_.back().start + lines_.back().length}).size() > 0)
            addition += eol;  // a blank line between sections
        // Example: an empty file given ("Limits", "MaxPixels", "0") becomes
        // "[Limits]\nMaxPixels=0\n".
        addition += '[' + section.toUtf8() + ']' + eol + keyLine + eol;
        bytes_ += addition;
    }
    // Every edit shifts the byte offsets, so the line table is rebuilt before the next lookup.
    parse();
}

std::optional<int> ParseIniInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // Only one sign is taken; "--1" then fails at the digit check.
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+')))
        negative = trimmed[i++] == QLatin1Char('-');

    bool hexadecimal = false;
    // Either prefix may follow a sign, as in "-$10" or "+0x10".
    if (i < trimmed.size() && trimmed[i] == QLatin1Char('$')) {
        hexadecimal = true;
        i += 1;
    } else if (i + 1 < trimmed.size() && trimmed[i] == QLatin1Char('0') &&
               (trimmed[i + 1] == QLatin1Char('x') || trimmed[i + 1] == QLatin1Char('X'))) {
        hexadecimal = true;
        i += 2;
    }
    // An empty text, or a sign or prefix with nothing after it, gives nullopt.
    if (i >= trimmed.size()) return std::nullopt;

    if (hexadecimal) {
        // Up to 32 bits, taken as a signed value: "$FFFFFFFF" is -1.
        std::uint32_t bits = 0;
        int digits = 0;
        for (; i < trimmed.size(); ++i) {
            const char16_t c = trimmed[i].unicode();
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return std::nullopt;
            if (bits == 0 && digit == 0) continue;  // leading zeros do not count toward the 8 digits
            if (++digits > 8) return std::nullopt;
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        // Negation wraps in 32 bits: "-$1" gives 0xFFFFFFFF, which is -1, and "$80000000" gives
        // INT32_MIN.
        const std::uint32_t magnitude = negative ? 0u - bits : bits;
        return static_cast<int>(static_cast<std::int32_t>(magnitude));
    }

    std::int64_t magnitude = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Capping at 2^31 keeps int64 from overflowing while still allowing "-2147483648";
        // "2147483648" passes here and fails the range check below.
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return std::nullopt;
    return static_cast<int>(result);
}

}  // namespace tolvane::settings
