// The Options dialog's construction, its "Default Setting" page, and OK and Cancel.

#include "gui/settings/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/SkinFiles.h"
#include "core/settings/SkinStartGuard.h"
#include "gui/common/Accessibility.h"
#include "gui/common/Controls.h"
#include "gui/common/DialogService.h"
#include "gui/common/PhotoOptionsPanel.h"
#include "gui/common/PictureFilter.h"
#include "gui/common/ShownImageReading.h"
#include "gui/settings/SafetyOptionsPage.h"
#include "gui/settings/SkinEngine.h"

namespace tolvane::gui {

using settings::OverwritePolicy;

namespace {

constexpr int kClientWidth = 385;
constexpr int kClientHeight = 400;

QLineEdit* EditWithBrowseButton(QWidget* page, QVBoxLayout* layout, const QString& caption, const char* editName,
                                const char* buttonName, const QString& buttonHint, QToolButton** button) {
    auto* label = new QLabel(caption, page);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(editName));
    label->setBuddy(edit);
    *button = new QToolButton(page);
    (*button)->setObjectName(QLatin1String(buttonName));
    (*button)->setText(QStringLiteral("..."));
    (*button)->setToolTip(buttonHint);
    (*button)->setAccessibleName(buttonHint);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(edit, 1);
    row->addWidget(*button);
    layout->addWidget(label);
    layout->addLayout(row);
    return edit;
}

}  // namespace

OptionsDialog::OptionsDialog(settings::OutputOptions& options, SkinEngine& skins, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options),
      skins_(skins) {
    setObjectName(QStringLiteral("TOptionForm"));
    setWindowTitle(QStringLiteral("Options"));
    // Takes the owner's font like its controls would; and no input reaches the owner while
    // the dialog is up, though the dialog runs no loop of its own.
    setAttribute(Qt::WA_WindowPropagation);
    if (owner) setFont(owner->font());
    setWindowModality(Qt::WindowModal);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcOptions"));
    pages_->addTab(buildDefaultPage(), QStringLiteral("Default Setting"));
    pages_->addTab(buildSkinsPage(), QStringLiteral("  Skins  "));
    photo_ = new PhotoOptionsPanel(PhotoOptionsPanel::Part::Everything);
    photo_->setObjectName(QStringLiteral("tbsPhoto"));
    photo_->layout()->setContentsMargins(10, 10, 10, 10);
    pages_->addTab(photo_, QStringLiteral("Photo"));
    safety_ = new SafetyOptionsPage;
    pages_->addTab(safety_, QStringLiteral("Safety"));
    PrepareForScreenReaders(this);

    auto* btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &OptionsDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &OptionsDialog::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    resize(kClientWidth, kClientHeight);

    connect(&options_, &settings::OutputOptions::changed, this, &OptionsDialog::storeToControls);
    applySkinAtStart();
    loadOptions();
    storeToControls();
    // The skin list is filled by every showing, when someone asks for skins.
    pages_->setCurrentIndex(0);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::applySkinAtStart() {
    startGuard_ = std::make_unique<settings::SkinStartGuard>(options_.settingsFilePath());
    if (startGuard_->lastStartFailed()) {
        // Rare: only then is the file read before loadOptions() reads it for the dialog.
        options_.load();
        leftOutSkin_ = options_.currentSkin();
        // The plain look from now on: the user chooses again in the Skins page.
        options_.setCurrentSkin(QString::fromLatin1(settings::kNoSkinName));
        try {
            options_.save();
        } catch (const settings::SettingsWriteError&) {
            // Not saved: this start still leaves it out; the next tries it once more, guarded again.
        }
        Dialogs().error(this, QStringLiteral("The skin %1 was not applied: the program did not come up the last time "
                                             "it was started with it.")
                                  .arg(leftOutSkin_));
        startGuard_->finish();
        return;
    }
    startGuard_->begin();
    // The program has come up once its first events, the skin's painting among them, are done.
    QTimer::singleShot(3000, this, [this] { startGuard_->finish(); });
}

QWidget* OptionsDialog::buildDefaultPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbsDefault"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);

    QToolButton* browseFolder = nullptr;
    outputFolderEdit_ =
        EditWithBrowseButton(page, layout, QStringLiteral("Output Path:"), "edtOutputDir", "btnBrowseOutputDir",
                             QStringLiteral("Browse for the output folder"), &browseFolder);
    connect(browseFolder, &QToolButton::clicked, this, &OptionsDialog::edtOutputDirButtonClick);
    layout->addSpacing(6);

    auto* gpbOverwrite = new QGroupBox(QStringLiteral("Overwrite Option"), page);
    gpbOverwrite->setObjectName(QStringLiteral("gpbOverwrite"));
    auto* grid = new QGridLayout(gpbOverwrite);
    grid->setHorizontalSpacing(12);
    askPolicyButton_ = new QRadioButton(QStringLiteral("Query"), gpbOverwrite);
    overwritePolicyButton_ = new QRadioButton(QStringLiteral("Overwrite"), gpbOverwrite);
    renamePolicyButton_ = new QRadioButton(QStringLiteral("Rename"), gpbOverwrite);
    skipPolicyButton_ = new QRadioButton(QStringLiteral("Ignore"), gpbOverwrite);
    askPolicyButton_->setObjectName(QStringLiteral("rdbQuery"));
    overwritePolicyButton_->setObjectName(QStringLiteral("rdbOverwrite"));
    renamePolicyButton_->setObjectName(QStringLiteral("rdbRename"));
    skipPolicyButton_->setObjectName(QStringLiteral("rdbIgnore"));
    collisionPatternEdit_ = new QLineEdit(gpbOverwrite);
    collisionPatternEdit_->setObjectName(QStringLiteral("edtRename"));
    collisionPatternEdit_->setAccessibleName(QStringLiteral("Rename pattern"));
    auto* exists = new QLabel(QStringLiteral("If the output file exists:"), gpbOverwrite);
    exists->setBuddy(askPolicyButton_);
    grid->addWidget(exists, 0, 0, 1, 3);
    grid->addWidget(askPolicyButton_, 1, 0);
    grid->addWidget(overwritePolicyButton_, 1, 1);
    grid->addWidget(skipPolicyButton_, 1, 2);
    grid->addWidget(renamePolicyButton_, 2, 0);
    grid->addWidget(collisionPatternEdit_, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    overwriteGroup_ = new QButtonGroup(this);
    overwriteGroup_->addButton(askPolicyButton_, static_cast<int>(OverwritePolicy::Query));
    overwriteGroup_->addButton(overwritePolicyButton_, static_cast<int>(OverwritePolicy::Overwrite));
    overwriteGroup_->addButton(renamePolicyButton_, static_cast<int>(OverwritePolicy::Rename));
    overwriteGroup_->addButton(skipPolicyButton_, static_cast<int>(OverwritePolicy::Ignore));
    layout->addWidget(gpbOverwrite);
    layout->addSpacing(6);

    QToolButton* browseMark = nullptr;
    watermarkEdit_ =
        EditWithBrowseButton(page, layout, QStringLiteral("Default watermark:"), "edtMarkBmp", "btnBrowseMarkBmp",
                             QStringLiteral("Browse for the default watermark"), &browseMark);
    connect(browseMark, &QToolButton::clicked, this, &OptionsDialog::edtMarkBmpButtonClick);
    layout->addSpacing(6);

    autoPreviewBox_ = new QCheckBox(QStringLiteral("Auto Preview"), page);
    autoPreviewBox_->setObjectName(QStringLiteral("chkPreview"));
    neverAskBox_ =
        new QCheckBox(QStringLiteral("Never show the query dialog when the output format is not available.  "), page);
    neverAskBox_->setObjectName(QStringLiteral("chkNevershow"));
    defaultExtensionLabel_ = new QLabel(QStringLiteral("(Current default output format:)"), page);
    defaultExtensionLabel_->setObjectName(QStringLiteral("labDefaultExtname"));
    layout->addWidget(autoPreviewBox_);
    layout->addWidget(neverAskBox_);
    layout->addWidget(defaultExtensionLabel_);
    layout->addStretch(1);

    for (QLineEdit* edit : {outputFolderEdit_, collisionPatternEdit_, watermarkEdit_})
        connect(edit, &QLineEdit::textChanged, this, &OptionsDialog::controlsToStore);
    connect(overwriteGroup_, &QButtonGroup::idToggled, this, &OptionsDialog::controlsToStore);
    for (QCheckBox* box : {autoPreviewBox_, neverAskBox_})
        connect(box, &QCheckBox::toggled, this, &OptionsDialog::controlsToStore);
    return page;
}

void OptionsDialog::loadOptions() {
    options_.load();
    safety_->load(options_.settingsFilePath());
    // A skin left out at start-up stays out while the file still names it (its save was refused).
    const QString skin = options_.currentSkin();
    applySkin(skin == leftOutSkin_ ? QString::fromLatin1(settings::kNoSkinName) : skin, true);
    SetShownImageReadOptions(photo_->load(options_.settingsFilePath()).read);
    defaultExtensionLabel_->setText(QStringLiteral("(Current default output format: ") +
                                    options_.defaultOutputExtension() + QStringLiteral(")"));
}

void OptionsDialog::storeToControls() {
    if (updatingControls_) return;
    updatingControls_ = true;
    const settings::RunDefaults& values = options_.values();
    for (auto [edit, text] :
         {std::pair{outputFolderEdit_, &values.outputFolder},
          std::pair{collisionPatternEdit_, &values.collisionPattern}, std::pair{watermarkEdit_, &values.watermark}})
        if (edit->text() != *text) edit->setText(*text);
    // A group of radio buttons that may also have none on.
    overwriteGroup_->setExclusive(false);
    for (QAbstractButton* button : overwriteGroup_->buttons())
        button->setChecked(overwriteGroup_->id(button) == static_cast<int>(values.overwritePolicy));
    overwriteGroup_->setExclusive(true);
    autoPreviewBox_->setChecked(values.autoPreview);
    neverAskBox_->setChecked(values.neverAsk);
    // Hovering over the box shows the default output extension (nothing while it is empty).
    neverAskBox_->setToolTip(values.defaultOutputExtension);
    updatingControls_ = false;
}

void OptionsDialog::controlsToStore() {
    if (updatingControls_) return;
    updatingControls_ = true;
    settings::RunDefaults values = options_.values();
    values.outputFolder = outputFolderEdit_->text();
    values.collisionPattern = collisionPatternEdit_->text();
    values.watermark = watermarkEdit_->text();
    const int policy = overwriteGroup_->checkedId();
    values.overwritePolicy = policy < 0 ? OverwritePolicy::None : static_cast<OverwritePolicy>(policy);
    values.autoPreview = autoPreviewBox_->isChecked();
    values.neverAsk = neverAskBox_->isChecked();
    options_.setValues(values);
    updatingControls_ = false;
}

void OptionsDialog::edtOutputDirButtonClick() {
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Output Path"), outputFolderEdit_->text());
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) outputFolderEdit_->setText(folder);
}

void OptionsDialog::edtMarkBmpButtonClick() {
    const QString file = Dialogs().openFile(this, QStringLiteral("Default watermark"), PictureFilters());
    if (!file.isEmpty()) watermarkEdit_->setText(QFileInfo(file).absoluteFilePath());
}

void OptionsDialog::btnOkClick() {
    // Commit the skin: the selected entry, or "None" when nothing is selected.
    if (skinList_->currentRow() < 0 && skinList_->count() > 0) skinList_->setCurrentRow(0);
    const QString chosen = selectedSkin().isNull() ? QString::fromLatin1(settings::kNoSkinName) : selectedSkin();
    applySkin(chosen);
    options_.setCurrentSkin(chosen);
    try {
        options_.save();
        safety_->save(options_.settingsFilePath());
        const imaging::ReadOptions before = ShownImageReadOptions();
        SetShownImageReadOptions(photo_->save(options_.settingsFilePath()).read);
        if (ShownImageReadOptions() != before) emit shownImageReadingChanged();
    } catch (const settings::SettingsWriteError& error) {
        Dialogs().error(this, error.message());
        return;  // stays open; the user may Cancel or close it
    }
    hide();
}

void OptionsDialog::btnCancelClick() {
    // Undo a preview: the engine shows the current skin again.
    const QString current = settings::FindSkinFile(platform::SkinFolders(), options_.currentSkin());
    if (skins_.skinFile() != current) applySkin(options_.currentSkin());
    hide();
}

void OptionsDialog::reject() { btnCancelClick(); }

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // Not QDialog's, which would reject (Cancel): the close box is neither answer.
    event->accept();
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // the window system shows it again (after minimising): nothing to reload
    if (!shownBefore_ && parentWidget()) {
        shownBefore_ = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    loadOptions();
    fillSkinList();
}

}  // namespace tolvane::gui
