// The advanced window's settings page on a 1024 x 768 screen: with every step ticked, in no
// skin and in every shipped skin, the window (its title bar counted) fits the screen, and no
// control is cut by its parent or squeezed below the least size it needs to show itself.

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>

#include "AdvancedModeFixture.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

constexpr QSize kScreen(1024, 768);
constexpr int kTitleBar = 33;

// Where a failure is: the chain of object or class names up to the window.
std::string PathOf(const QWidget* widget) {
    QStringList parts;
    for (const QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget())
        parts.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                 : at->objectName());
    return parts.join(QStringLiteral(" > ")).toStdString();
}

// Inside a scroll area, a list's popup or a number field the parts may be larger than what
// shows them (a number field draws its own text in less than its inner line's least size).
bool InsideAScroller(const QWidget* widget) {
    for (const QWidget* at = widget->parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(at) || qobject_cast<const QComboBox*>(at) ||
            qobject_cast<const QAbstractSpinBox*>(at))
            return true;
    return false;
}

TEST_F(AdvancedModeTest, FitsA1024By768ScreenInEverySkinWithNothingCut) {
    QStringList skins = {QString()};
    for (const QFileInfo& skin : QDir(QStringLiteral(TOLVANE_SOURCE_DIR "/skins")).entryInfoList({"*.mskn"}))
        skins << skin.absoluteFilePath();
    const QString picture = makePicture(QStringLiteral("a.png"), 320, 240);
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.isEmpty() ? "no skin" : QFileInfo(skin).baseName().toStdString());
        qApp->setStyleSheet(skin.isEmpty() ? QString() : QString::fromUtf8(ReadBytes(skin)));
        gui::AdvancedModeWindow& shown = open({picture});
        for (QGroupBox* group : shown.findChildren<QGroupBox*>())
            if (group->isCheckable()) tick(group->objectName().toLatin1().constData());
        QApplication::processEvents();
        EXPECT_LE(shown.width(), kScreen.width());
        EXPECT_LE(shown.height() + kTitleBar, kScreen.height());
        for (const QWidget* control : shown.findChildren<QWidget*>()) {
            if (control->isWindow() || !control->isVisibleTo(&shown) || InsideAScroller(control)) continue;
            const QWidget* parent = control->parentWidget();
            EXPECT_TRUE(parent->rect().contains(control->geometry())) << PathOf(control) << " is cut by its parent";
            const QSize least = control->minimumSizeHint();
            if (!least.isValid()) continue;
            EXPECT_GE(control->width(), least.width()) << PathOf(control) << " is squeezed";
            EXPECT_GE(control->height(), least.height()) << PathOf(control) << " is squeezed";
        }
        closeForm();
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace tolvane::test
