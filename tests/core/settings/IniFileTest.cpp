/*
 * Tests the settings file reader and writer against hand-written files and real file-system
 * conditions. Reads are checked for name matching without case, trimming, quote removal, a length
 * limit and integer parsing with fallbacks to the default. Writes must read back exactly, be seen
 * by a second IniFile on the same path at once, and leave bytes they do not own untouched. Refused
 * writes must raise SettingsWriteError and leave the file and its folder as they were, and a
 * writer killed mid-write must leave either the old value or the new one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "core/common/AtomicFile.h"
#include "core/settings/IniFile.h"
#include "support/TestFiles.h"

using tolvane::settings::IniDocument;
using tolvane::settings::IniFile;
using tolvane::settings::SettingsWriteError;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

namespace {

// Lists the writer's temporary files, hidden ones included, by their shared prefix; an empty list
// after a write, failed or not, shows that nothing was left behind.
QStringList LeftoverTemporaries(const QString& folder) {
    return QDir(folder).entryList({QLatin1String(tolvane::kTemporaryPrefix) + QLatin1Char('*')},
                                  QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(IniFile, ReadsValuesInTheFileForms) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    const QByteArray longValue(3000, 'x');
    // The file starts with a UTF-8 byte order mark and uses CRLF line ends. It has a
    // 3000-character value to pass the read limit, a duplicated key, and a second section whose
    // name differs only in case.
    WriteBytes(path,
               "\xEF\xBB\xBF"
               "Orphan=before any section\r\n"
               "; Comment=not a key\r\n"
               "[default]\r\n"
               "  outputdir =  /home/u/out  \r\n"
               "Preview=yes\r\n"
               "Query=\r\n"
               "Quoted=\"  padded  \"\r\n"
               "Long=" +
                   longValue +
                   "\r\n"
                   "Dup=first\r\n"
                   "Dup=second\r\n"
                   "[Preference]\r\n"
                   "Color1=0xFF0000\r\n"
                   "Color2=$ff\r\n"
                   "Color3=0X10\r\n"
                   "Minus=-42\r\n"
                   "AllBits=$FFFFFFFF\r\n"
                   "TooBig=2147483648\r\n"
                   "Trailing=12px\r\n"
                   "Nine=0x123456789\r\n"
                   "[DEFAULT]\r\n"
                   "Dup=in the second section of the same name\r\n");
    const IniFile file(path);
    const QString dflt = QStringLiteral("<default>");

    struct TextCase {
        const char* section;
        const char* key;
        QString expected;
    };
    // The "<default>" sentinel tells an absent key apart from one that is present but empty.
    const TextCase texts[] = {
        {"Default", "OutputDir", "/home/u/out"},  // names match without case, blanks trimmed
        {"Default", "Quoted", "  padded  "},      // one pair of quotes removed
        {"Default", "Query", ""},                 // present but empty is not the default
        {"Default", "Dup", "first"},              // first key of the first matching section
        {"Default", "Long", QString(2047, 'x')},  // a read returns at most 2047 characters
        {"Default", "Orphan", dflt},              // keys before any section belong to none
        {"Default", "Comment", dflt},
        {"Missing", "OutputDir", dflt},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(file.readString(c.section, c.key, dflt), c.expected) << c.section << '/' << c.key;

    struct NumberCase {
        const char* key;
        int expected;
    };
    // Worked cases: 0x, 0X and $ prefixes are read as hex; $FFFFFFFF gives -1. 2147483648 is one
    // past the largest int, and "12px" and the nine-digit hex value are not valid numbers; each of
    // those, like the absent key, falls back to 7.
    const NumberCase numbers[] = {
        {"Color1", 0xFF0000}, {"Color2", 255}, {"Color3", 16}, {"Minus", -42}, {"AllBits", -1},
        {"TooBig", 7},        {"Trailing", 7}, {"Nine", 7},    {"Absent", 7},
    };
    for (const NumberCase& c : numbers) EXPECT_EQ(file.readInteger("Preference", c.key, 7), c.expected) << c.key;

    // "yes" is not a number, so the two calls with opposite defaults each return their own
    // default.
    EXPECT_TRUE(file.readBool("Default", "Preview", true));  // not a number: the default
    EXPECT_FALSE(file.readBool("Default", "Preview", false));
    EXPECT_TRUE(file.readBool("Default", "Query", true));      // empty: the default
    EXPECT_TRUE(file.readBool("Preference", "Minus", false));  // any non-zero number is true
}

TEST(IniFile, TextsReadBackExactlyAsWritten) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    // readString trims blanks and strips one pair of quotes. These texts, with edge blanks,
    // quotes, a lone quote, INI punctuation and a character outside the BMP, check that
    // writeString stores them so they still come back unchanged.
    const QString texts[] = {"",
                             " leading",
                             "trailing\t",
                             "\"quoted\"",
                             "\"",
                             "a = b ; c [d]",
                             QString::fromUtf8("Grüße 日本 \xF0\x9F\x98\x80"),
                             "%Name%_New"};
    for (const QString& text : texts) {
        file.writeString("Default", "Value", text);
        EXPECT_EQ(file.readString("Default", "Value", "<default>"), text);
    }
    // Written as -2147483647 - 1 because the literal 2147483648 is not an int, so -2147483648
    // would not have type int.
    file.writeInteger("Default", "Number", -2147483647 - 1);
    EXPECT_EQ(file.readInteger("Default", "Number", 0), -2147483647 - 1);
    file.writeBool("Default", "Flag", true);
    EXPECT_TRUE(file.readBool("Default", "Flag", false));
}

TEST(IniFile, NothingIsCreatedByReadingAndEveryWriteIsSeenAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    IniFile first(path);
    IniFile second(path);
    EXPECT_EQ(first.readString("Default", "OutputDir", "none"), "none");
    // A read of a missing file returns the default and must not create the file.
    EXPECT_FALSE(QFileInfo::exists(path));

    // Two accessors on one file, interleaving writes faster than file times change.
    for (int i = 0; i < 20; ++i) {
        IniFile& writer = i % 2 ? first : second;
        const IniFile& reader = i % 2 ? second : first;
        writer.writeInteger("Default", "Counter", i);
        writer.writeString("Default", QStringLiteral("Key%1").arg(i), "x");
        ASSERT_EQ(reader.readInteger("Default", "Counter", -1), i);
        ASSERT_EQ(reader.readString("Default", QStringLiteral("Key%1").arg(i), ""), "x");
        ASSERT_EQ(reader.readString("Default", QStringLiteral("Key%1").arg(i / 2), ""), "x");
    }
    EXPECT_TRUE(LeftoverTemporaries(dir.path()).isEmpty());
}

TEST(IniFile, WritesKeepForeignContentByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    // The last line has no line end, so an append must first end it.
    WriteBytes(path,
               "; written by hand\r\n"
               "[Interface]\r\n"
               "SKIN = devoir   ; not a comment, part of the value\r\n"
               "\r\n"
               "; about the next section\r\n"
               "[Mine]\r\n"
               "Unknown=\xFF\xFE odd bytes\r\n"
               "junk line without equals\r\n"
               "[Default]\r\n"
               "OutputDir=/old");  // no line end at the very end
    IniFile file(path);
    file.writeString("interface", "skin", "Blue");        // replaces in place, keeps "SKIN ="
    file.writeString("Interface", "Extra", "1");          // after the section's last key
    file.writeString("Default", "AutoRename", "%Name%");  // after an unterminated last line
    file.writeString("Preference", "RotateAngle", "90");  // a new section at the end
    // Expected result: "SKIN =" keeps its spacing and everything after '=' is replaced. Extra goes
    // after the section's last key, before the blank line. "/old" gains its CRLF before
    // AutoRename. The new section is preceded by a blank line.
    EXPECT_EQ(ReadBytes(path), QByteArray("; written by hand\r\n"
                                          "[Interface]\r\n"
                                          "SKIN =Blue\r\n"
                                          "Extra=1\r\n"
                                          "\r\n"
                                          "; about the next section\r\n"
                                          "[Mine]\r\n"
                                          "Unknown=\xFF\xFE odd bytes\r\n"
                                          "junk line without equals\r\n"
                                          "[Default]\r\n"
                                          "OutputDir=/old\r\n"
                                          "AutoRename=%Name%\r\n"
                                          "\r\n"
                                          "[Preference]\r\n"
                                          "RotateAngle=90\r\n"));
}

TEST(IniFile, RefusedWritesRaiseUnableToWriteAndChangeNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    const QByteArray original = "[Default]\nOutputDir=/keep\n";

    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString value;
    };
    // Each case sets up the file in `arrange` and tries one value; every case must throw and leave
    // the bytes read before the write.
    const Case cases[] = {
        // A file without any write permission is read-only, also for root.
        {"read-only file",
         [&] {
             WriteBytes(path, original);
             QFile::setPermissions(path, QFile::ReadOwner);
         },
         "/new"},
        {"read-only file, same value",
         [&] {
             WriteBytes(path, original);
             QFile::setPermissions(path, QFile::ReadOwner);
         },
         "/keep"},
        // Larger than any settings file: replacing it would lose what could not be read.
        {"unreadable file", [&] { WriteBytes(path, original + QByteArray(5 * 1024 * 1024, '#')); }, "/new"},
        // A line break would smuggle keys or sections into the file.
        {"line break in value", [&] { WriteBytes(path, original); }, "/new\n[General]\nVersion=9"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        c.arrange();
        const QByteArray before = ReadBytes(path);
        IniFile file(path);
        try {
            file.writeString("Default", "OutputDir", c.value);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(error.message(), "Unable to write to " + path) << c.what;
        }
        EXPECT_EQ(ReadBytes(path), before) << c.what;
        EXPECT_TRUE(LeftoverTemporaries(dir.path()).isEmpty()) << c.what;
        // Gives the file write permission back before the next case.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The final rename fails (the name is taken by a folder that is not empty): an error,
    // and no temporary left behind.
    QFile::remove(path);
    // A folder with an entry inside cannot be replaced by a rename, so the last step of the write
    // fails.
    QDir().mkpath(path + "/inside");
    IniFile blocked(path);
    EXPECT_THROW(blocked.writeString("Default", "OutputDir", "/x"), SettingsWriteError);
    // After the failed write, nothing at the path reads as settings, so the default comes back.
    EXPECT_EQ(blocked.readString("Default", "OutputDir", "default"), "default");
    EXPECT_TRUE(LeftoverTemporaries(dir.path()).isEmpty());

    // A folder that does not exist is never created.
    IniFile nowhere(dir.filePath("missing/Option.ini"));
    EXPECT_THROW(nowhere.writeBool("Default", "Preview", true), SettingsWriteError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST(IniFile, WritesKeepLinksAndPermissions) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    const QString link = dir.filePath("Option.ini");
    WriteBytes(real, "[Default]\n");
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    // The write goes through a symbolic link and must update the target while the link stays a
    // link.
    ASSERT_TRUE(QFile::link(real, link));
    IniFile(link).writeString("Default", "OutputDir", "/out");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(IniFile(real).readString("Default", "OutputDir", ""), "/out");
    // Only the nine read, write and execute bits are compared, so the check is that the target
    // stays owner read and write only.
    const QFile::Permissions ownerGroupOther = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(real) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
}

// A process killed at any moment while writing leaves the old or the new file, complete.
TEST(IniFile, KilledWriterNeverLeavesAHalfWrittenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    // Each value is 1500 characters, so a write that is cut short would be seen as a length that
    // is neither a's nor b's.
    const QString a(1500, 'a');
    const QString b(1500, 'b');
    IniFile file(path);
    file.writeString("Default", "Before", "kept");
    file.writeString("Default", "Value", a);
    file.writeString("Default", "After", "kept");

    // The child rewrites Value in a loop, alternating a and b, until it is killed; catch and _exit
    // keep it from ever returning into the test runner's code.
    for (int round = 0; round < 15; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                IniFile writer(path);
                for (int i = 0;; ++i) writer.writeString("Default", "Value", i % 2 ? a : b);
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(2000 + 1500 * round);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The kill delay grows from 2 ms in round 0 to 23 ms in round 14, landing at different
        // points of a write. Whatever the point, the value must be all a or all b, and the keys
        // around it must survive.
        const QString value = file.readString("Default", "Value", "");
        ASSERT_TRUE(value == a || value == b) << "round " << round << ": " << value.size() << " characters";
        ASSERT_EQ(file.readString("Default", "Before", ""), "kept");
        ASSERT_EQ(file.readString("Default", "After", ""), "kept");
    }
}

// Refused names: an empty section, ']' in a section, an empty key, '=' in a key, a key starting
// with ';' or a blank, and a line break in a section name.
TEST(IniDocument, SetValueRefusesNamesThatCannotBeStored) {
    IniDocument document;
    const std::pair<QString, QString> bad[] = {
        {"", "Key"},         {"Sec]tion", "Key"}, {"Section", ""},      {"Section", "K=ey"},
        {"Section", ";Key"}, {"Section", " Key"}, {"Sec\ntion", "Key"},
    };
    for (const auto& [section, key] : bad)
        EXPECT_THROW(document.setValue(section, key, "v"), tolvane::Error)
            << section.toStdString() << '/' << key.toStdString();
    // No refused call may leave anything in the document.
    EXPECT_TRUE(document.bytes().isEmpty());
}
