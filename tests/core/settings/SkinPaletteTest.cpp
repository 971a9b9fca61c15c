/*
 * Checks how ReadSkinPalette takes a palette from a style sheet. Only the first block comment that
 * opens with the word Palette is read. Each of its "Role: colour" lines sets that role in every
 * colour group, and a "Group.Role" line sets it in one group. Lines that cannot be read leave the
 * base palette's value in place. A sheet with no such block gives no palette at all.
 */
#include <gtest/gtest.h>

#include "core/settings/SkinPalette.h"

using tolvane::settings::ReadSkinPalette;

TEST(SkinPalette, TheFirstPaletteCommentSetsRolesAndGroups) {
    // QPalette(button, window): the base Button is #808080, so an unreadable Button line must
    // leave that value.
    const QPalette base(QColor("#808080"), QColor("#c0c0c0"));
    const QString sheet =
        "/* Calm: a comment about the skin, not its palette */\n"
        "QWidget { color: red; }\n"
        "/* Palette\n"
        "   window : #102030\n"
        "   WindowText: white\n"
        "   Base: #000080\n"
        "   Text: #ffffff\n"
        "   Disabled.Text: #444444\n"
        "   Inactive.Highlight: #aabbcc\n"
        "   Highlight: #112233\n"
        "   Nonsense: #123456\n"
        "   Button: not-a-colour\n"
        "   Unknown.Text: #123456\n"
        "   no colon here\n"
        "*/\n"
        "/* palette\n Window: #ff0000\n */\n";
    // Only the third comment counts. The "Calm:" comment is not a palette block, and the later
    // lowercase "palette" block that sets Window to #ff0000 is ignored because a block has already
    // been read.
    const std::optional<QPalette> palette = ReadSkinPalette(sheet, base);
    ASSERT_TRUE(palette);
    // "window : #102030" still sets Window, so role names and the spaces around the colon are read
    // loosely, and the colour reaches every group, Disabled included.
    EXPECT_EQ(palette->color(QPalette::Active, QPalette::Window), QColor("#102030"));
    EXPECT_EQ(palette->color(QPalette::Disabled, QPalette::Window), QColor("#102030"));
    EXPECT_EQ(palette->color(QPalette::Active, QPalette::Button), base.color(QPalette::Button));
    // A plain "Text" line also fills Inactive, while "Disabled.Text" replaces only the Disabled
    // group, as the next check shows.
    EXPECT_EQ(palette->color(QPalette::Inactive, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(palette->color(QPalette::Disabled, QPalette::Text), QColor("#444444"));
    // Disabled window text not given: halfway between the text and the window colour.
    EXPECT_EQ(palette->color(QPalette::Disabled, QPalette::WindowText),
              QColor((255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x30) / 2));
    // The plain Highlight line comes after "Inactive.Highlight" yet leaves it alone, so a
    // group-specific line wins whatever its order.
    EXPECT_EQ(palette->color(QPalette::Active, QPalette::Highlight), QColor("#112233"));
    EXPECT_EQ(palette->color(QPalette::Inactive, QPalette::Highlight), QColor("#aabbcc"));
}

// Each sheet here must give no palette: an empty sheet, a rule with no comment, and comments where
// "palette" is not the block's opening word ("palettes", "a palette").
TEST(SkinPalette, SheetsWithoutASectionHaveNone) {
    const QPalette base;
    for (const char* sheet :
         {"", "QWidget { color: red; }", "/* palettes are described below */", "/* a palette\n Window: red */"})
        EXPECT_FALSE(ReadSkinPalette(QString::fromLatin1(sheet), base)) << sheet;
}
