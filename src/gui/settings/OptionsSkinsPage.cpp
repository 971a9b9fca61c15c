// The Options dialog's "  Skins  " page: the skin list with preview on click, import,
// export and delete. OK and Cancel (OptionsDialog.cpp) commit or take back the preview.

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/ProgramFolder.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/RunDefaults.h"
#include "core/settings/SkinFiles.h"
#include "gui/common/DialogService.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/settings/SkinEngine.h"

namespace tolvane::gui {

namespace {

const QStringList kSkinFileFilter{QStringLiteral("Skin files (*.mskn)")};

QPushButton* PageButton(QWidget* page, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

QWidget* OptionsDialog::buildSkinsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbsSkins"));
    skinList_ = new QListWidget(page);
    skinList_->setObjectName(QStringLiteral("ltbSkin"));
    skinList_->setAccessibleName(QStringLiteral("Skins"));
    skinList_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPushButton* btnImport = PageButton(page, "btnImport", QStringLiteral("&Import Skins"));
    QPushButton* btnExport = PageButton(page, "btnExport", QStringLiteral("&Export Skins"));
    QPushButton* btnDelete = PageButton(page, "btnDelete", QStringLiteral("&Delete Skins"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnImport);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(skinList_, 1);
    layout->addLayout(buttons);

    connect(skinList_, &QListWidget::currentRowChanged, this, &OptionsDialog::ltbSkinClick);
    connect(btnImport, &QPushButton::clicked, this, &OptionsDialog::btnImportClick);
    connect(btnExport, &QPushButton::clicked, this, &OptionsDialog::btnExportClick);
    connect(btnDelete, &QPushButton::clicked, this, &OptionsDialog::btnDeleteClick);
    return page;
}

void OptionsDialog::fillSkinList() {
    const QStringList entries = settings::ListSkinNames(platform::SkinFolders());
    fillingList_ = true;
    skinList_->clear();
    skinList_->addItems(entries);
    skinList_->setCurrentRow(settings::SelectSkinEntry(entries, options_.currentSkin()));
    fillingList_ = false;
}

QString OptionsDialog::selectedSkin() const {
    const QListWidgetItem* item = skinList_->currentItem();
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
    skinList_->setEnabled(false);
    applySkin(skinList_->item(row)->text());
    skinList_->setEnabled(true);
    skinList_->setFocus();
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
    delete skinList_->takeItem(skinList_->currentRow());
    skinList_->setCurrentRow(-1);
    fillingList_ = false;
}

}  // namespace tolvane::gui
