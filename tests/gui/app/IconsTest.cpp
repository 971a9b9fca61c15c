// The program's pictures stay sharp on a screen scaled by 2: each comes with a drawing at
// twice its size, and an icon asked for at that scale shows that drawing, not an enlargement.

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "gui/common/ProgramIcons.h"

namespace tolvane::test {
namespace {

TEST(IconsTest, EveryPictureHasADrawingForDoubleScaleThatIconsUse) {
    const QStringList pictures = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.png")});
    int checked = 0;
    for (const QString& name : pictures) {
        if (name.contains(QLatin1Char('@'))) continue;
        SCOPED_TRACE(name.toStdString());
        const QImage plain(QStringLiteral(":/icons/") + name);
        QString doubled = name;
        doubled.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
        const QImage sharp(QStringLiteral(":/icons/") + doubled);
        ASSERT_FALSE(plain.isNull());
        ASSERT_EQ(sharp.size(), plain.size() * 2);
        const QIcon icon = gui::ProgramIcon(name.chopped(4));
        const QImage shown = icon.pixmap(plain.size(), 2.0).toImage();
        EXPECT_EQ(shown.size(), sharp.size());
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        ++checked;
    }
    EXPECT_GE(checked, 18);
}

}  // namespace
}  // namespace tolvane::test
