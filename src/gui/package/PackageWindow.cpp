#include "gui/package/PackageWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/imaging/FileNames.h"
#include "gui/common/Accessibility.h"
#include "gui/common/DialogService.h"
#include "gui/common/ProgramIcons.h"
#include "gui/package/PackageRunner.h"
#include "gui/package/PasswordPrompt.h"
#include "ui_PackageWindow.h"

namespace tolvane::gui {

namespace {

const QString kInformation = QStringLiteral("Information");
const QString kPackageFilter = QStringLiteral("Velmora Package(*.orb)");

QString& StartupPackage() {
    static QString path;
    return path;
}

// The bar comes and goes with the runs; its row keeps its place meanwhile.
void HideKeepingPlace(QProgressBar* bar) {
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->hide();
}

}  // namespace

void SetStartupPackage(const QString& path) { StartupPackage() = path; }

PackageWindow* OpenPackageWindow(QWidget* mainWindow, PackagePage page) {
    auto* window = mainWindow->findChild<PackageWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) window = new PackageWindow(mainWindow);
    window->showPage(page);
    return window;
}

PackageWindow::PackageWindow(QWidget* mainWindow)
    : QDialog(mainWindow), ui_(std::make_unique<Ui::PackageWindow>()), mainWindow_(mainWindow) {
    // Shown without a modal loop, yet the main window takes no input while it is up.
    setWindowModality(Qt::WindowModal);
    MaskPasswordsWithStars(this);

    ui_->setupUi(this);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    ui_->ButtonSelectDir->setIcon(folder);
    ui_->ButtonSelectOutPutDir->setIcon(folder);
    ui_->ButtonSetOutFile->setIcon(ProgramIcon(QStringLiteral("pack")));
    ui_->ButtonOpenSSPFile->setIcon(ProgramIcon(QStringLiteral("unpack")));
    for (QProgressBar* bar : {ui_->ProgressBar1, ui_->ProgressBar2}) HideKeepingPlace(bar);
    passwordToggled(false);
    PrepareForScreenReaders(this);

    connect(ui_->ButtonSelectDir, &QToolButton::clicked, this, &PackageWindow::chooseFolderToPack);
    connect(ui_->ButtonSetOutFile, &QToolButton::clicked, this, &PackageWindow::choosePackageToWrite);
    connect(ui_->CheckBox1, &QCheckBox::toggled, this, &PackageWindow::passwordToggled);
    connect(ui_->ButtonBeginAddPackage, &QPushButton::clicked, this, &PackageWindow::startPack);
    connect(ui_->ButtonOpenSSPFile, &QToolButton::clicked, this, &PackageWindow::choosePackageToOpen);
    connect(ui_->ButtonSelectOutPutDir, &QToolButton::clicked, this, &PackageWindow::chooseUnpackFolder);
    connect(ui_->ButtonBeginExtractPackage, &QPushButton::clicked, this, &PackageWindow::startUnpack);

    runner_ = new PackageRunner(*this, this);
    connect(runner_, &PackageRunner::finished, this, &PackageWindow::runEnded);
    prepareStartupPackage();
}

PackageWindow::~PackageWindow() {
    // The runner goes first: the run is told to stop and can no longer reach this window.
    delete runner_;
    if (busy_) QApplication::restoreOverrideCursor();
}

void PackageWindow::prepareStartupPackage() {
    const QString path = std::exchange(StartupPackage(), QString());
    if (path.isEmpty()) return;
    ui_->Edit7->setText(path);
    if (const std::optional<QString> folder = package::PrepareUnpackFolder(path, *this)) {
        ui_->Edit6->setText(*folder);
        ui_->PageControl1->setCurrentIndex(int(PackagePage::Unpack));
    }
}

void PackageWindow::showPage(PackagePage page) {
    ui_->PageControl1->setCurrentIndex(int(page));
    show();
    raise();
    activateWindow();
}

PackagePage PackageWindow::currentPage() const { return PackagePage(ui_->PageControl1->currentIndex()); }

bool PackageWindow::isRunning() const { return runner_->isRunning(); }

void PackageWindow::hideEvent(QHideEvent* event) {
    // Closing stops the run; a minimised main window (a spontaneous hide) does not.
    if (!event->spontaneous()) runner_->requestStop();
    QDialog::hideEvent(event);
}

void PackageWindow::passwordToggled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(ui_->Label1), static_cast<QWidget*>(ui_->Edit3),
                             static_cast<QWidget*>(ui_->Label2), static_cast<QWidget*>(ui_->Edit4)})
        control->setEnabled(enabled);
    if (enabled) ui_->Edit3->setFocus();
}

void PackageWindow::chooseFolderToPack() {
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Folder you wanna pack"), QDir::homePath());
    if (!folder.isEmpty()) ui_->Edit1->setText(folder);
}

void PackageWindow::choosePackageToWrite() {
    // The dialog's own replace question would ask about the name before ".orb" is added.
    const QString chosen = Dialogs().saveFileUnconfirmed(this, QStringLiteral("Output package file"),
                                                         ui_->Edit2->text(), {kPackageFilter});
    if (chosen.isEmpty()) return;
    // The two questions differ in their blanks (none after "File:" when the name was given
    // with ".orb"); the texts are exact.
    QString path = chosen;
    QString question;
    if (imaging::LowerExtensionOf(chosen) != QLatin1String(".orb")) {
        path += QStringLiteral(".orb");
        question = QStringLiteral("File: ") + path + QStringLiteral("already exists. Cover it?");
    } else {
        question = QStringLiteral("File:") + path + QStringLiteral("already exists. Cover it?");
    }
    if (QFileInfo::exists(path) && !Dialogs().question(this, question, kInformation)) return;
    ui_->Edit2->setText(path);
}

void PackageWindow::choosePackageToOpen() {
    const QString chosen = Dialogs().openFile(this, QStringLiteral("Package File"), {kPackageFilter});
    if (!chosen.isEmpty()) ui_->Edit7->setText(chosen);
}

void PackageWindow::chooseUnpackFolder() {
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Unpack images to ..."), QDir::homePath());
    if (!folder.isEmpty()) ui_->Edit6->setText(folder);
}

void PackageWindow::startPack() {
    if (isRunning()) return;
    const package::PackRequest request{ui_->Edit1->text(), ui_->Edit2->text(), ui_->CheckBox1->isChecked(),
                                       ui_->Edit3->text(), ui_->Edit4->text()};
    auto result = std::make_shared<package::PackResult>();
    startRun(
        ui_->ProgressBar1, [request, result](package::PackageHost& host) { *result = package::RunPack(request, host); },
        [this, result] {
            // The user sees the ".orb" the run appended.
            if (result->outcome != package::RunOutcome::Busy && !result->packagePath.isEmpty())
                ui_->Edit2->setText(result->packagePath);
        });
}

void PackageWindow::startUnpack() {
    if (isRunning()) return;
    const package::UnpackRequest request{ui_->Edit7->text(), ui_->Edit6->text()};
    startRun(ui_->ProgressBar2, [request](package::PackageHost& host) { package::RunUnpack(request, host); }, {});
}

void PackageWindow::startRun(QProgressBar* bar, std::function<void(package::PackageHost&)> job,
                             std::function<void()> afterRun) {
    // Nothing of a run in progress is touched unless this one really starts; its host calls
    // reach this thread only after this function has returned.
    if (!runner_->start(std::move(job))) return;
    runProgress_ = bar;
    afterRun_ = std::move(afterRun);
    setRunning(true);
}

void PackageWindow::runEnded(const QString& error) {
    // A run that ended on an error leaves neither its bar nor the busy cursor behind.
    if (runProgress_) runProgress_->hide();
    SetBusy(false);
    setRunning(false);
    if (afterRun_) std::exchange(afterRun_, {})();
    if (!error.isEmpty()) Dialogs().error(this, error);
    emit runFinished();
}

void PackageWindow::setRunning(bool running) {
    ui_->ButtonBeginAddPackage->setEnabled(!running);
    ui_->ButtonBeginExtractPackage->setEnabled(!running);
}

void PackageWindow::ShowMessage(const QString& text) {
    // The runs break lines with a carriage return, which a message box would not show as one.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Dialogs().information(this, shown, kInformation);
}

bool PackageWindow::AskYesNo(const QString& text) { return Dialogs().question(this, text, kInformation); }

std::optional<QString> PackageWindow::AskPassword() {
    if (!passwordPrompt_) passwordPrompt_ = new PasswordPrompt(mainWindow_);
    return passwordPrompt_->ask();
}

void PackageWindow::ShowProgress(int position, int maximum) {
    if (!runProgress_) return;
    // Empty while the range is empty or the position lies outside it; an empty range would
    // otherwise show the toolkit's busy animation.
    if (maximum <= 0 || position < 0 || position > maximum) {
        runProgress_->setRange(0, 1);
        runProgress_->setValue(0);
    } else {
        runProgress_->setRange(0, maximum);
        runProgress_->setValue(position);
    }
    runProgress_->show();
}

void PackageWindow::HideProgress() {
    if (runProgress_) runProgress_->hide();
}

void PackageWindow::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace tolvane::gui
