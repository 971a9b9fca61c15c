#include "gui/package/PackageWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/imaging/FileNames.h"
#include "gui/common/Accessibility.h"
#include "gui/common/Controls.h"
#include "gui/common/DialogService.h"
#include "gui/common/ProgramIcons.h"
#include "gui/package/PackageRunner.h"
#include "gui/package/PasswordPrompt.h"

namespace tolvane::gui {

namespace {

const QString kInformation = QStringLiteral("Information");
const QString kPackageFilter = QStringLiteral("Velmora Package(*.orb)");

QString& StartupPackage() {
    static QString path;
    return path;
}

QToolButton* PictureButton(QWidget* parent, const char* name, const QIcon& picture, const QString& accessibleName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(picture);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(accessibleName);
    button->setAccessibleName(accessibleName);
    return button;
}

// The tip is navy in a light look; on a dark skin, where navy cannot be read, it takes the
// skin's link colour. It follows the application's palette as skins change.
class TipLabel : public QLabel {
public:
    TipLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { followPalette(); }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            followPalette();
    }

private:
    void followPalette() {
        const QPalette look = QApplication::palette(this);
        const QColor colour =
            look.color(QPalette::Window).lightness() >= 128 ? QColor(0x00, 0x00, 0x80) : look.color(QPalette::Link);
        if (palette().isBrushSet(QPalette::Active, QPalette::WindowText) &&
            palette().color(QPalette::WindowText) == colour)
            return;
        QPalette own = palette();
        own.setColor(QPalette::WindowText, colour);
        setPalette(own);
    }
};

QIcon FolderPicture(QWidget* page) { return page->style()->standardIcon(QStyle::SP_DirOpenIcon); }

QLineEdit* PathField(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(accessibleName);
    return field;
}

// A group box holding one path field and the picture button that fills it.
QGroupBox* PathGroup(QWidget* parent, const char* name, const QString& title, QLineEdit* field, QToolButton* button) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(8, 2, 8, 4);
    field->setParent(group);
    button->setParent(group);
    row->addWidget(field, 1);
    row->addWidget(button);
    return group;
}

QProgressBar* ProgressBar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAccessibleName(QStringLiteral("Progress"));
    // The bar comes and goes with the runs; the row keeps its place meanwhile.
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->hide();
    return bar;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QVBoxLayout* PageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    return layout;
}

// The "Progress:" label and its bar, in a row of their own.
QProgressBar* AddProgressRow(QVBoxLayout* layout, QWidget* page, const char* labelName, const char* barName) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Progress:"), page);
    label->setObjectName(QLatin1String(labelName));
    QProgressBar* bar = ProgressBar(page, barName);
    label->setBuddy(bar);
    row->addWidget(label);
    row->addWidget(bar, 1);
    layout->addLayout(row);
    return bar;
}

// The page's run button and its "Cancel", which closes `window`, at the bottom right.
QPushButton* AddButtonRow(QVBoxLayout* layout, QDialog* window, QWidget* page, const char* runName,
                          const QString& runCaption, const char* cancelName) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* run = Button(page, runName, runCaption);
    auto* cancel = Button(page, cancelName, QStringLiteral("&Cancel"));
    row->addWidget(run);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::close);
    return run;
}

}  // namespace

void SetStartupPackage(const QString& path) { StartupPackage() = path; }

PackageWindow* OpenPackageWindow(QWidget* mainWindow, PackagePage page) {
    auto* window = mainWindow->findChild<PackageWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) window = new PackageWindow(mainWindow);
    window->showPage(page);
    return window;
}

PackageWindow::PackageWindow(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("PackageWindow"));
    setWindowTitle(QStringLiteral("Pack and Unpack Images"));
    // Shown without a modal loop, yet the main window takes no input while it is up.
    setWindowModality(Qt::WindowModal);
    MaskPasswordsWithStars(this);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(buildPackPage(), QStringLiteral("  Pack  "));
    pages_->addTab(buildUnpackPage(), QStringLiteral("  Unpack  "));
    PrepareForScreenReaders(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages_);
    resize(473, 328);

    runner_ = new PackageRunner(*this, this);
    connect(runner_, &PackageRunner::finished, this, &PackageWindow::runEnded);
    prepareStartupPackage();
}

PackageWindow::~PackageWindow() {
    // The runner goes first: the run is told to stop and can no longer reach this window.
    delete runner_;
    if (busy_) QApplication::restoreOverrideCursor();
}

QWidget* PackageWindow::buildPackPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetPack"));
    QVBoxLayout* layout = PageLayout(page);

    folderToPack_ = PathField(page, "Edit1", QStringLiteral("Folder you wanna pack"));
    auto* chooseFolder =
        PictureButton(page, "ButtonSelectDir", FolderPicture(page), QStringLiteral("Choose the folder"));
    layout->addWidget(
        PathGroup(page, "GroupBox1", QStringLiteral("Folder you wanna pack"), folderToPack_, chooseFolder));
    packageToWrite_ = PathField(page, "Edit2", QStringLiteral("Output package file"));
    auto* choosePackage = PictureButton(page, "ButtonSetOutFile", ProgramIcon(QStringLiteral("pack")),
                                        QStringLiteral("Choose the package file"));
    layout->addWidget(
        PathGroup(page, "GroupBox2", QStringLiteral("Output package file"), packageToWrite_, choosePackage));

    auto* passwordGroup = new QGroupBox(QStringLiteral("Password"), page);
    passwordGroup->setObjectName(QStringLiteral("GroupBox3"));
    auto* grid = new QGridLayout(passwordGroup);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(4);
    passwordEnabled_ = new QCheckBox(QStringLiteral("Enabled Password"), passwordGroup);
    passwordEnabled_->setObjectName(QStringLiteral("CheckBox1"));
    passwordLabel_ = new QLabel(QStringLiteral("Password:"), passwordGroup);
    passwordLabel_->setObjectName(QStringLiteral("Label1"));
    password_ = new QLineEdit(passwordGroup);
    password_->setObjectName(QStringLiteral("Edit3"));
    confirmationLabel_ = new QLabel(QStringLiteral("Confirm:"), passwordGroup);
    confirmationLabel_->setObjectName(QStringLiteral("Label2"));
    confirmation_ = new QLineEdit(passwordGroup);
    confirmation_->setObjectName(QStringLiteral("Edit4"));
    for (QLineEdit* field : {password_, confirmation_}) field->setEchoMode(QLineEdit::Password);
    passwordLabel_->setBuddy(password_);
    confirmationLabel_->setBuddy(confirmation_);
    grid->addWidget(passwordEnabled_, 0, 0, 1, 4);
    grid->addWidget(passwordLabel_, 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->addWidget(confirmationLabel_, 1, 2);
    grid->addWidget(confirmation_, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(passwordGroup);
    passwordToggled(false);

    packProgress_ = AddProgressRow(layout, page, "Label3", "ProgressBar1");

    auto* tip = new TipLabel(QStringLiteral("Tip: Only Bitmap files & JPG files will be packed."), page);
    tip->setObjectName(QStringLiteral("Label5"));
    layout->addWidget(tip);
    layout->addStretch(1);

    startPackButton_ =
        AddButtonRow(layout, this, page, "ButtonBeginAddPackage", QStringLiteral("&Start Pack"), "Button6");

    connect(chooseFolder, &QToolButton::clicked, this, &PackageWindow::chooseFolderToPack);
    connect(choosePackage, &QToolButton::clicked, this, &PackageWindow::choosePackageToWrite);
    connect(passwordEnabled_, &QCheckBox::toggled, this, &PackageWindow::passwordToggled);
    connect(startPackButton_, &QPushButton::clicked, this, &PackageWindow::startPack);
    return page;
}

QWidget* PackageWindow::buildUnpackPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetUnpack"));
    QVBoxLayout* layout = PageLayout(page);

    packageToOpen_ = PathField(page, "Edit7", QStringLiteral("Package File"));
    auto* choosePackage = PictureButton(page, "ButtonOpenSSPFile", ProgramIcon(QStringLiteral("unpack")),
                                        QStringLiteral("Choose the package"));
    layout->addWidget(PathGroup(page, "GroupBox4", QStringLiteral("Package File"), packageToOpen_, choosePackage));
    unpackFolder_ = PathField(page, "Edit6", QStringLiteral("Unpack images to ..."));
    auto* chooseFolder =
        PictureButton(page, "ButtonSelectOutPutDir", FolderPicture(page), QStringLiteral("Choose the folder"));
    layout->addWidget(
        PathGroup(page, "GroupBox5", QStringLiteral("Unpack images to ..."), unpackFolder_, chooseFolder));

    unpackProgress_ = AddProgressRow(layout, page, "Label4", "ProgressBar2");
    layout->addStretch(1);

    unpackButton_ = AddButtonRow(layout, this, page, "ButtonBeginExtractPackage", QStringLiteral("&Unpack"), "Button8");

    connect(choosePackage, &QToolButton::clicked, this, &PackageWindow::choosePackageToOpen);
    connect(chooseFolder, &QToolButton::clicked, this, &PackageWindow::chooseUnpackFolder);
    connect(unpackButton_, &QPushButton::clicked, this, &PackageWindow::startUnpack);
    return page;
}

void PackageWindow::prepareStartupPackage() {
    const QString path = std::exchange(StartupPackage(), QString());
    if (path.isEmpty()) return;
    packageToOpen_->setText(path);
    if (const std::optional<QString> folder = package::PrepareUnpackFolder(path, *this)) {
        unpackFolder_->setText(*folder);
        pages_->setCurrentIndex(int(PackagePage::Unpack));
    }
}

void PackageWindow::showPage(PackagePage page) {
    pages_->setCurrentIndex(int(page));
    show();
    raise();
    activateWindow();
}

PackagePage PackageWindow::currentPage() const { return PackagePage(pages_->currentIndex()); }

bool PackageWindow::isRunning() const { return runner_->isRunning(); }

void PackageWindow::hideEvent(QHideEvent* event) {
    // Closing stops the run; a minimised main window (a spontaneous hide) does not.
    if (!event->spontaneous()) runner_->requestStop();
    QDialog::hideEvent(event);
}

void PackageWindow::passwordToggled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(passwordLabel_), static_cast<QWidget*>(password_),
                             static_cast<QWidget*>(confirmationLabel_), static_cast<QWidget*>(confirmation_)})
        control->setEnabled(enabled);
    if (enabled) password_->setFocus();
}

void PackageWindow::chooseFolderToPack() {
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Folder you wanna pack"), QDir::homePath());
    if (!folder.isEmpty()) folderToPack_->setText(folder);
}

void PackageWindow::choosePackageToWrite() {
    // The dialog's own replace question would ask about the name before ".orb" is added.
    const QString chosen = Dialogs().saveFileUnconfirmed(this, QStringLiteral("Output package file"),
                                                         packageToWrite_->text(), {kPackageFilter});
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
    packageToWrite_->setText(path);
}

void PackageWindow::choosePackageToOpen() {
    const QString chosen = Dialogs().openFile(this, QStringLiteral("Package File"), {kPackageFilter});
    if (!chosen.isEmpty()) packageToOpen_->setText(chosen);
}

void PackageWindow::chooseUnpackFolder() {
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Unpack images to ..."), QDir::homePath());
    if (!folder.isEmpty()) unpackFolder_->setText(folder);
}

void PackageWindow::startPack() {
    if (isRunning()) return;
    const package::PackRequest request{folderToPack_->text(), packageToWrite_->text(), passwordEnabled_->isChecked(),
                                       password_->text(), confirmation_->text()};
    auto result = std::make_shared<package::PackResult>();
    startRun(
        packProgress_, [request, result](package::PackageHost& host) { *result = package::RunPack(request, host); },
        [this, result] {
            // The user sees the ".orb" the run appended.
            if (result->outcome != package::RunOutcome::Busy && !result->packagePath.isEmpty())
                packageToWrite_->setText(result->packagePath);
        });
}

void PackageWindow::startUnpack() {
    if (isRunning()) return;
    const package::UnpackRequest request{packageToOpen_->text(), unpackFolder_->text()};
    startRun(unpackProgress_, [request](package::PackageHost& host) { package::RunUnpack(request, host); }, {});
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
    startPackButton_->setEnabled(!running);
    unpackButton_->setEnabled(!running);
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
