/*
 * Shared fixture and helpers for the main window tests. Before each test, SetUp points
 * TOLVANE_HOME and XDG_DATA_HOME at temporary directories and installs ScriptedDialogs as the
 * dialog service; TearDown destroys the window and undoes both. The window is built and shown only
 * on the first form() call, so a test can create its pictures first. WaitUntil pumps the event
 * loop until a condition holds, so thumbnail builds and previews can finish. AccessKey reads the
 * '&' markers in captions for the access-key checks.
 */
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMimeData>

#include "gui/app/TaskList.h"
#include "support/TestFiles.h"

namespace tolvane::test {

// A "&&" pair is a literal ampersand and is skipped by the extra ++i. For example, "Save &&
// &Close" gives 'c'. The loop stops before the last character, so a trailing '&', or no marker at
// all, gives a null QChar.
QChar AccessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so a condition that becomes true just at the
    // deadline still counts. Each round processes events for at most 20 ms.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void DropOnTaskList(gui::MainWindow& form, QMimeData& data) {
    QWidget* viewport = form.taskList()->viewport();
    // Enter and drop are delivered synchronously to the viewport at (10, 10). The drop is sent
    // whether or not the enter event was accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

void MainWindowTest::SetUp() {
    ASSERT_TRUE(home_.isValid());
    ASSERT_TRUE(pictures_.isValid());
    qputenv("TOLVANE_HOME", home_.path().toUtf8());
    // Window runs keep journals and fill the Trash there; never in the real user's.
    ASSERT_TRUE(userData_.isValid());
    // The previous value is kept so TearDown can restore it; an empty saved value is restored as
    // unset.
    savedUserData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", userData_.path().toUtf8());
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The raw pointer stays usable after ownership moves to the service, until TearDown replaces
    // the service with nullptr.
    dialogs_ = scripted.get();
    gui::ReplaceDialogService(std::move(scripted));
}

void MainWindowTest::TearDown() {
    // The window is destroyed before the dialog service and the environment are reset, the reverse
    // of the order used in setup.
    form_.reset();
    gui::ReplaceDialogService(nullptr);
    qunsetenv("TOLVANE_HOME");
    if (savedUserData_.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedUserData_);
}

gui::MainWindow& MainWindowTest::form() {
    if (!form_) {
        form_ = std::make_unique<gui::MainWindow>();
        form_->show();
    }
    return *form_;
}

void MainWindowTest::closeForm() {
    // The window is closed before it is destroyed, so its close handling runs. The next form()
    // call then builds a fresh window.
    if (form_) form_->close();
    form_.reset();
}

QString MainWindowTest::makePicture(const QString& name, int width, int height) {
    const QString path = QDir(pictures_.path()).filePath(name);
    MakeTestPicture(width, height).save(path, "PNG");
    return path;
}

void MainWindowTest::writeFile(const QString& name, const QByteArray& bytes) {
    WriteBytes(QDir(pictures_.path()).filePath(name), bytes);
}

void MainWindowTest::openFolderAndWait(const QString& folder) {
    ASSERT_TRUE(form().openFolder(folder));
    ASSERT_TRUE(WaitUntil([this]() { return !form().isBuildingThumbnails(); }));
}

void MainWindowTest::click(const char* buttonName) {
    auto* button = form().findChild<QAbstractButton*>(QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    button->click();
}

void ExpectDistinctShownAccessKeys(QWidget* top) {
    QMap<QChar, QString> taken;
    const auto claim = [&](QWidget* control, const QString& caption) {
        const QChar key = AccessKey(caption);
        // Only captions with a key on controls visible within top take part. A hidden control
        // cannot clash with a visible one.
        if (key.isNull() || !control->isVisibleTo(top)) return;
        if (taken.contains(key))
            ADD_FAILURE() << "'" << caption.toStdString() << "' and '" << taken[key].toStdString()
                          << "' share an access key";
        taken.insert(key, caption);
    };
    for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) claim(button, button->text());
    for (QGroupBox* group : top->findChildren<QGroupBox*>()) claim(group, group->title());
    // A label counts only with a buddy, since without one its access key moves focus nowhere.
    for (QLabel* label : top->findChildren<QLabel*>())
        if (label->buddy()) claim(label, label->text());
}

}  // namespace tolvane::test
