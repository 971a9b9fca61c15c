// Every window read through Qt's accessibility interfaces, as a screen reader reads it, and
// driven from the keyboard alone: Escape, Enter on a focused button, the first focus of a
// reopened window, and an access key of its own for every caption of a setting.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "SingleModeFixture.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"
#include "gui/package/PackageWindow.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/single/OperationPage.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;

// Where an interface sits, for the failure messages: the chain of names or object names.
std::string PathOf(QAccessibleInterface* iface) {
    QStringList parts;
    for (QAccessibleInterface* at = iface; at; at = at->parent()) {
        QString part = at->text(QAccessible::Name);
        if (part.isEmpty() && at->object()) part = at->object()->objectName();
        if (part.isEmpty() && at->object()) part = QString::fromLatin1(at->object()->metaObject()->className());
        parts.prepend(part);
        if (at->object() && at->object()->isWidgetType() && static_cast<QWidget*>(at->object())->isWindow()) break;
    }
    return parts.join(QStringLiteral(" > ")).toStdString();
}

bool HasLetterOrDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The faults a screen reader user meets, for one interface.
void CheckInterface(QAccessibleInterface* iface) {
    const QString name = iface->text(QAccessible::Name);
    const QAccessible::Role role = iface->role();
    const std::string where = PathOf(iface);
    EXPECT_EQ(name, name.trimmed()) << "padded name at " << where;
    EXPECT_FALSE(name.contains(QLatin1String("  "))) << "padded name at " << where;
    EXPECT_NE(role, QAccessible::NoRole) << "no role at " << where;
    EXPECT_NE(role, QAccessible::Grip) << "a grip is read as 'unknown' at " << where;
    auto* widget = qobject_cast<QWidget*>(iface->object());
    if (!widget || iface->state().invisible) return;
    if (iface->state().focusable) {
        EXPECT_FALSE(name.isEmpty()) << "unnamed focusable " << role << " at " << where;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && role == QAccessible::StaticText) {
        QString shown = label->text();
        // With a buddy "&" marks the access key and "&&" shows one ampersand; without, it is shown.
        if (label->buddy()) shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(shown) && !shown.isEmpty()) {
            // A field's unit ("%") is read with its field; any other punctuation is a shape.
            EXPECT_TRUE(HasLetterOrDigit(shown) || label->buddy())
                << "'" << shown.toStdString() << "' is read as text at " << where;
            EXPECT_TRUE(name.contains(shown) || iface->text(QAccessible::Value).contains(shown))
                << "'" << shown.toStdString() << "' is shown but read as '" << name.toStdString() << "' at " << where;
        }
    }
    if (role == QAccessible::EditableText && iface->state().readOnly) {
        EXPECT_FALSE(iface->text(QAccessible::Value).isEmpty()) << "an empty text field at " << where;
    }
    if (role == QAccessible::ProgressBar || role == QAccessible::SpinBox || role == QAccessible::Slider) {
        EXPECT_NE(iface->valueInterface(), nullptr) << "value not exposed at " << where;
    }
}

void WalkTree(QAccessibleInterface* iface, int depth = 0) {
    ASSERT_LT(depth, 40) << "runaway tree at " << PathOf(iface);
    CheckInterface(iface);
    if (iface->state().invisible) return;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i)) WalkTree(child, depth + 1);
}

// The window's whole tree, its top a frame or dialog as a window manager's list shows it.
void ExpectReadable(QWidget* window) {
    SCOPED_TRACE(window->objectName().toStdString());
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->role() == QAccessible::Window || top->role() == QAccessible::Dialog) << "top role " << top->role();
    EXPECT_FALSE(top->text(QAccessible::Name).isEmpty());
    WalkTree(top);
}

// Every caption that a shown setting has carries an access key, and no two share one.
void ExpectEveryCaptionKeyed(QWidget* window) {
    SCOPED_TRACE(window->objectName().toStdString());
    ExpectDistinctShownAccessKeys(window);
    const auto expectKey = [&](QWidget* control, const QString& caption) {
        if (!control->isVisibleTo(window) || !HasLetterOrDigit(caption)) return;
        EXPECT_FALSE(AccessKey(caption).isNull()) << "'" << caption.toStdString() << "' has no access key";
    };
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy()) expectKey(label, label->text());
    for (QRadioButton* radio : window->findChildren<QRadioButton*>()) expectKey(radio, radio->text());
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) expectKey(box, box->text());
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (group->isCheckable()) expectKey(group, group->title());
}

class WindowAccessTest : public SingleModeTest {
protected:
    gui::AdvancedModeWindow& advanced() {
        if (!form().findChild<gui::AdvancedModeWindow*>()) click("btnAdvanced");
        auto* found = form().findChild<gui::AdvancedModeWindow*>();
        if (!found) throw std::runtime_error("the advanced window did not open");
        return *found;
    }
    static void press(QWidget* window, Qt::Key key) {
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key);
    }
};

const SingleOperation kOperations[] = {SingleOperation::Convert, SingleOperation::Resize,   SingleOperation::Rotate,
                                       SingleOperation::Rename,  SingleOperation::DateTime, SingleOperation::Watermark};

TEST_F(WindowAccessTest, EveryWindowReadsWellToAScreenReader) {
    QAccessible::setActive(true);
    const QString picture = makePicture(QStringLiteral("a.png"));
    // The main window with thumbnail tiles shown, each named by its file.
    form().openFolder(pictures());
    click("btnThumb");
    ASSERT_TRUE(WaitUntil([this] { return !form().isBuildingThumbnails(); }));
    ASSERT_EQ(form().thumbnails()->count(), 1);
    ExpectReadable(&form());
    ASSERT_TRUE(form().taskList()->AddFileToTaskList(picture));
    for (const SingleOperation operation : kOperations) {
        open(operation, {});
        ExpectReadable(&window());
        clickInWindow(operation == SingleOperation::Rename ? "SeSkinButton2" : "btnCancel");
    }
    open(SingleOperation::Convert, {});
    setOutput(outputFolder(), "rdbOverwrite");
    runToEnd();
    ExpectReadable(&window());  // the progress layout, its counts read as numbers
    auto* total = windowControl<QLabel>("labTotal");
    QAccessibleInterface* totalRead = QAccessible::queryAccessibleInterface(total);
    EXPECT_EQ(totalRead->text(QAccessible::Name), total->text());
    EXPECT_EQ(total->text(), QStringLiteral("1"));
    window().close();

    ExpectReadable(&advanced());
    advanced().close();
    form().showOptions();
    ExpectReadable(form().optionsDialog());
    form().optionsDialog()->close();
    for (const gui::PackagePage page : {gui::PackagePage::Pack, gui::PackagePage::Unpack}) {
        gui::PackageWindow* package = gui::OpenPackageWindow(&form(), page);
        ExpectReadable(package);
        package->close();
    }
}

TEST_F(WindowAccessTest, EverySettingCaptionHasAnAccessKeyOfItsOwn) {
    ASSERT_TRUE(form().taskList()->AddFileToTaskList(makePicture(QStringLiteral("a.png"))));
    for (const SingleOperation operation : kOperations) {
        SCOPED_TRACE(static_cast<int>(operation));
        open(operation, {});
        ExpectEveryCaptionKeyed(&window());
        window().close();
    }
    // The advanced window shows some fifty captions at once, more than there are letters: each
    // key it has is its own, and every operation's tick has one.
    gui::AdvancedModeWindow& window = advanced();
    ExpectDistinctShownAccessKeys(&window);
    for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (!group->isCheckable()) continue;
        EXPECT_FALSE(AccessKey(group->title()).isNull()) << group->title().toStdString();
    }
}

TEST_F(WindowAccessTest, EscapeAndEnterWorkAndAReopenedWindowStartsAtItsFirstField) {
    ASSERT_TRUE(form().taskList()->AddFileToTaskList(makePicture(QStringLiteral("a.png"))));
    for (const SingleOperation operation : {SingleOperation::Resize, SingleOperation::Rename}) {
        SCOPED_TRACE(static_cast<int>(operation));
        open(operation, {});
        QWidget* page = window().page(operation);
        EXPECT_TRUE(page->isAncestorOf(window().focusWidget())) << "first focus outside the page";
        // Escape from a field closes the window as Cancel does.
        page->findChildren<QWidget*>().first()->setFocus();
        press(&window(), Qt::Key_Escape);
        EXPECT_FALSE(window().isVisible());

        // Enter on the focused Cancel button presses it; reopened, the focus is back on the page.
        form().OpenSingleMode(operation);
        auto* cancel = windowControl<QWidget>(operation == SingleOperation::Rename ? "SeSkinButton2" : "btnCancel");
        cancel->setFocus();
        press(&window(), Qt::Key_Return);
        EXPECT_FALSE(window().isVisible());
        form().OpenSingleMode(operation);
        EXPECT_TRUE(page->isAncestorOf(window().focusWidget())) << "focus kept on the button used last";
        window().close();
    }

    // After a run, Enter on the focused Done button and Escape both close the window.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        open(SingleOperation::Convert, {});
        setOutput(outputFolder(), "rdbOverwrite");
        runToEnd();
        EXPECT_EQ(window().focusWidget()->objectName(), QStringLiteral("btnCancel2"));
        press(&window(), key);
        EXPECT_FALSE(window().isVisible()) << key;
    }

    gui::AdvancedModeWindow& window = advanced();
    EXPECT_TRUE(window.isVisible());
    press(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tolvane::test
