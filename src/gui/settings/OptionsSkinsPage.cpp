// The Options dialog's "  Skins  " page: the skin list with preview on click, import,
// export and delete. OK and Cancel (OptionsDialog.cpp) commit or take back the preview.

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include "core/platform/ProgramFolder.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/RunDefaults.h"
#include "core/settings/SkinFiles.h"
#include "gui/common/DialogService.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/settings/SkinEngine.h"
#include "ui_OptionsDialog.h"

namespace tolvane::gui {

namespace {

const QStringList kSkinFileFilter{QStringLiteral("Skin files (*.mskn)")};

}  // namespace

void OptionsDialog::connectSkinsPage() {
    connect(ui_->ltbSkin, &QListWidget::currentRowChanged, this, &OptionsDialog::ltbSkinClick);
    connect(ui_->btnImport, &QPushButton::clicked, this, &OptionsDialog::btnImportClick);
    connect(ui_->btnExport, &QPushButton::clicked, this, &OptionsDialog::btnExportClick);
    connect(ui_->btnDelete, &QPushButton::clicked, this, &OptionsDialog::btnDeleteClick);
}

void OptionsDialog::fillSkinList() {
    const QStringList entries = settings::ListSkinNames(platform::SkinFolders());
    fillingList_ = true;
    ui_->ltbSkin->clear();
    ui_->ltbSkin->addItems(entries);
    ui_->ltbSkin->setCurrentRow(settings::SelectSkinEntry(entries, options_.currentSkin()));
    fillingList_ = false;
}

QString OptionsDialog::selectedSkin() const {
    const QListWidgetItem* item = ui_->ltbSkin->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void OptionsDialog::applySkin(const QString& name, bool reportMissing) {
    const QString file = settings::FindSkinFile(platform::SkinFolders(), name);
    QString problem = skins_.setSkinFile(file);
    // The default skin is simply absent where no skins are shipped (a build folder, a bare
    // portable copy); any other name was the user's choice, which is worth a word.
    if (file.isEmpty() && reportMissing && name != QLatin1String(settings::kNoSkinName) &&
        name != settings::RunDefaults().skin)
        problem = QStringLiteral("The skin %1 cannot be found in the skins folders.").arg(name);
    if (problem.isEmpty() || problem == reportedSkinProblem_) return;
    reportedSkinProblem_ = problem;
    Dialogs().error(this, problem);
}

void OptionsDialog::ltbSkinClick(int row) {
    if (fillingList_ || row < 0) return;
    // A preview only: the current skin name and Option.ini stay as they are.
    ui_->ltbSkin->setEnabled(false);
    applySkin(ui_->ltbSkin->item(row)->text());
    ui_->ltbSkin->setEnabled(true);
    ui_->ltbSkin->setFocus();
}

void OptionsDialog::btnImportClick() {
    const QString source = Dialogs().openFile(this, QStringLiteral("Import Skins"), kSkinFileFilter);
    if (source.isEmpty()) return;
    settings::ImportSkin(source, platform::SkinsFolder());  // never replaces; a refusal is silent
    fillSkinList();
}

void OptionsDialog::btnExportClick() {
    const QString name = selectedSkin();
    if (name.isNull()) return;
    const QString target = Dialogs().saveFile(this, QStringLiteral("Export Skins"), QString(), kSkinFileFilter);
    const QString skinFile = settings::FindSkinFile(platform::SkinFolders(), name);
    if (!target.isEmpty() && !skinFile.isEmpty())
        settings::ExportSkin(QFileInfo(skinFile).path(), name, target);  // exactly as typed, never replacing
}

void OptionsDialog::btnDeleteClick() {
    const QString name = selectedSkin();
    if (name.isNull()) return;
    if (!Dialogs().question(this, QStringLiteral("Are you sure to delete the skin?"), QStringLiteral("Information")))
        return;
    settings::DeleteSkin(platform::SkinsFolder(), name);  // a failure (also for "None") is silent
    // The entry goes and nothing is selected; the engine keeps showing the skin if it is in effect.
    fillingList_ = true;
    delete ui_->ltbSkin->takeItem(ui_->ltbSkin->currentRow());
    ui_->ltbSkin->setCurrentRow(-1);
    fillingList_ = false;
}

}  // namespace tolvane::gui
