// The Options dialog's construction, its "Default Setting" page, and OK and Cancel.

#include "gui/settings/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/SkinFiles.h"
#include "core/settings/SkinStartGuard.h"
#include "gui/common/Accessibility.h"
#include "gui/common/DialogService.h"
#include "gui/common/PictureFilter.h"
#include "gui/common/ShownImageReading.h"
#include "gui/settings/SafetyOptionsPage.h"
#include "gui/settings/SkinEngine.h"
#include "ui_OptionsDialog.h"

namespace tolvane::gui {

using settings::OverwritePolicy;

OptionsDialog::OptionsDialog(settings::OutputOptions& options, SkinEngine& skins, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options),
      skins_(skins),
      ui_(std::make_unique<Ui::OptionsDialog>()) {
    // Takes the owner's font like its controls would; and no input reaches the owner while
    // the dialog is up, though the dialog runs no loop of its own.
    setAttribute(Qt::WA_WindowPropagation);
    if (owner) setFont(owner->font());
    setWindowModality(Qt::WindowModal);

    ui_->setupUi(this);
    PrepareForScreenReaders(this);
    connect(ui_->btnOk, &QPushButton::clicked, this, &OptionsDialog::btnOkClick);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &OptionsDialog::btnCancelClick);
    connectDefaultPage();
    connectSkinsPage();

    connect(&options_, &settings::OutputOptions::changed, this, &OptionsDialog::storeToControls);
    applySkinAtStart();
    loadOptions();
    storeToControls();
    // The skin list is filled by every showing, when someone asks for skins.
    ui_->pgcOptions->setCurrentIndex(0);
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

void OptionsDialog::connectDefaultPage() {
    overwriteGroup_ = new QButtonGroup(this);
    overwriteGroup_->addButton(ui_->rdbQuery, static_cast<int>(OverwritePolicy::Query));
    overwriteGroup_->addButton(ui_->rdbOverwrite, static_cast<int>(OverwritePolicy::Overwrite));
    overwriteGroup_->addButton(ui_->rdbRename, static_cast<int>(OverwritePolicy::Rename));
    overwriteGroup_->addButton(ui_->rdbIgnore, static_cast<int>(OverwritePolicy::Ignore));
    connect(ui_->btnBrowseOutputDir, &QToolButton::clicked, this, &OptionsDialog::edtOutputDirButtonClick);
    connect(ui_->btnBrowseMarkBmp, &QToolButton::clicked, this, &OptionsDialog::edtMarkBmpButtonClick);
    for (QLineEdit* edit : {ui_->edtOutputDir, ui_->edtRename, ui_->edtMarkBmp})
        connect(edit, &QLineEdit::textChanged, this, &OptionsDialog::controlsToStore);
    connect(overwriteGroup_, &QButtonGroup::idToggled, this, &OptionsDialog::controlsToStore);
    for (QCheckBox* box : {ui_->chkPreview, ui_->chkNevershow})
        connect(box, &QCheckBox::toggled, this, &OptionsDialog::controlsToStore);
}

void OptionsDialog::loadOptions() {
    options_.load();
    ui_->tbsSafety->load(options_.settingsFilePath());
    // A skin left out at start-up stays out while the file still names it (its save was refused).
    const QString skin = options_.currentSkin();
    applySkin(skin == leftOutSkin_ ? QString::fromLatin1(settings::kNoSkinName) : skin, true);
    SetShownImageReadOptions(ui_->tbsPhoto->load(options_.settingsFilePath()).read);
    ui_->labDefaultExtname->setText(QStringLiteral("(Current default output format: ") +
                                    options_.defaultOutputExtension() + QStringLiteral(")"));
}

void OptionsDialog::storeToControls() {
    if (updatingControls_) return;
    updatingControls_ = true;
    const settings::RunDefaults& values = options_.values();
    for (auto [edit, text] :
         {std::pair{ui_->edtOutputDir, &values.outputFolder}, std::pair{ui_->edtRename, &values.collisionPattern},
          std::pair{ui_->edtMarkBmp, &values.watermark}})
        if (edit->text() != *text) edit->setText(*text);
    // A group of radio buttons that may also have none on.
    overwriteGroup_->setExclusive(false);
    for (QAbstractButton* button : overwriteGroup_->buttons())
        button->setChecked(overwriteGroup_->id(button) == static_cast<int>(values.overwritePolicy));
    overwriteGroup_->setExclusive(true);
    ui_->chkPreview->setChecked(values.autoPreview);
    ui_->chkNevershow->setChecked(values.neverAsk);
    // Hovering over the box shows the default output extension (nothing while it is empty).
    ui_->chkNevershow->setToolTip(values.defaultOutputExtension);
    updatingControls_ = false;
}

void OptionsDialog::controlsToStore() {
    if (updatingControls_) return;
    updatingControls_ = true;
    settings::RunDefaults values = options_.values();
    values.outputFolder = ui_->edtOutputDir->text();
    values.collisionPattern = ui_->edtRename->text();
    values.watermark = ui_->edtMarkBmp->text();
    const int policy = overwriteGroup_->checkedId();
    values.overwritePolicy = policy < 0 ? OverwritePolicy::None : static_cast<OverwritePolicy>(policy);
    values.autoPreview = ui_->chkPreview->isChecked();
    values.neverAsk = ui_->chkNevershow->isChecked();
    options_.setValues(values);
    updatingControls_ = false;
}

void OptionsDialog::edtOutputDirButtonClick() {
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Output Path"), ui_->edtOutputDir->text());
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) ui_->edtOutputDir->setText(folder);
}

void OptionsDialog::edtMarkBmpButtonClick() {
    const QString file = Dialogs().openFile(this, QStringLiteral("Default watermark"), PictureFilters());
    if (!file.isEmpty()) ui_->edtMarkBmp->setText(QFileInfo(file).absoluteFilePath());
}

void OptionsDialog::btnOkClick() {
    // Commit the skin: the selected entry, or "None" when nothing is selected.
    if (ui_->ltbSkin->currentRow() < 0 && ui_->ltbSkin->count() > 0) ui_->ltbSkin->setCurrentRow(0);
    const QString chosen = selectedSkin().isNull() ? QString::fromLatin1(settings::kNoSkinName) : selectedSkin();
    applySkin(chosen);
    options_.setCurrentSkin(chosen);
    try {
        options_.save();
        ui_->tbsSafety->save(options_.settingsFilePath());
        const imaging::ReadOptions before = ShownImageReadOptions();
        SetShownImageReadOptions(ui_->tbsPhoto->save(options_.settingsFilePath()).read);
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
