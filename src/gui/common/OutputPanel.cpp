/*
 * Builds the output settings of a batch window and moves their values to and from an
 * OutputPanelValues record. The four overwrite radios sit in one button group whose ids are the
 * OverwritePolicy values cast to int, so setOptions picks a button by policy and options() casts
 * the checked id straight back. The browse button fills the folder field from a folder chooser.
 * Check, Apply and Cancel do no work here: each click is passed on as a signal for the owning
 * window to act on.
 */
#include "gui/common/OutputPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/common/Controls.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

namespace {

using settings::OverwritePolicy;

}  // namespace

OutputPanel::OutputPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panOutput"));

    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("edtOutputDir"));
    // The "&" makes Alt+U a shortcut, and the buddy sends that focus on to the folder field.
    auto* folderLabel = new QLabel(QStringLiteral("O&utput Path:"), this);
    folderLabel->setBuddy(folder_);
    auto* browse =
        MakeSmallButton(this, "btnBrowse", QStringLiteral("..."), QStringLiteral("Browse for the output folder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    keepFolderStructure_ = new QCheckBox(QStringLiteral("Keep the folder structure"), this);
    keepFolderStructure_->setObjectName(QStringLiteral("chkKeepTree"));
    keepFolderStructure_->setToolTip(
        QStringLiteral("Write each file into the same subfolder below the output path as it has below the folder "
                       "that holds all the files"));

    auto* group = new QGroupBox(QStringLiteral("Overwrite Option"), this);
    group->setObjectName(QStringLiteral("gpbOverwrite"));
    auto* query = MakeRadio(group, "rdbQuery", QStringLiteral("Query"));
    auto* overwrite = MakeRadio(group, "rdbOverwrite", QStringLiteral("Overwrite"));
    auto* rename = MakeRadio(group, "rdbRename", QStringLiteral("Rename"));
    auto* ignore = MakeRadio(group, "rdbIgnore", QStringLiteral("Ignore"));
    collisionPattern_ = new QLineEdit(group);
    collisionPattern_->setObjectName(QStringLiteral("edtRename"));
    collisionPattern_->setAccessibleName(QStringLiteral("Rename pattern"));
    // The group is exclusive by default, so at most one policy is ticked and checkedId() gives the
    // choice; each button's id equals its OverwritePolicy value.
    policies_ = new QButtonGroup(this);
    policies_->addButton(query, static_cast<int>(OverwritePolicy::Query));
    policies_->addButton(overwrite, static_cast<int>(OverwritePolicy::Overwrite));
    policies_->addButton(rename, static_cast<int>(OverwritePolicy::Rename));
    policies_->addButton(ignore, static_cast<int>(OverwritePolicy::Ignore));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 6);
    // The caption spans all four columns; column 3 stretches so the rename pattern, spanning
    // columns 1 to 3, takes the spare width.
    grid->addWidget(new QLabel(QStringLiteral("If the output file exists:"), group), 0, 0, 1, 4);
    grid->addWidget(query, 1, 0);
    grid->addWidget(overwrite, 1, 1);
    grid->addWidget(ignore, 1, 2);
    grid->addWidget(rename, 2, 0);
    grid->addWidget(collisionPattern_, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);

    auto* apply = new QPushButton(QStringLiteral("&Apply"), this);
    apply->setObjectName(QStringLiteral("btnApply"));
    apply->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* check = new QPushButton(QStringLiteral("C&heck"), this);
    check->setObjectName(QStringLiteral("btnCheck"));
    check->setAccessibleName(QStringLiteral("Check"));
    check->setAccessibleDescription(QStringLiteral("Show what Apply would do to each file, without writing anything"));
    // The tool tip reuses the accessible description, so sighted and screen-reader users get the
    // same text.
    check->setToolTip(check->accessibleDescription());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(check);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(folderRow);
    layout->addWidget(keepFolderStructure_);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(browse, &QToolButton::clicked, this, &OutputPanel::browse);
    connect(apply, &QPushButton::clicked, this, &OutputPanel::applyClicked);
    connect(check, &QPushButton::clicked, this, &OutputPanel::checkClicked);
    connect(cancel, &QPushButton::clicked, this, &OutputPanel::cancelClicked);
}

void OutputPanel::setOptions(const OutputPanelValues& options) {
    folder_->setText(options.folder);
    collisionPattern_->setText(options.collisionPattern);
    keepFolderStructure_->setChecked(options.keepFolderStructure);
    // button() returns null for an id no radio carries, such as a policy outside the four, which
    // leads to the clearing branch.
    if (QAbstractButton* button = policies_->button(static_cast<int>(options.policy))) {
        button->setChecked(true);
    } else {  // no policy chosen: no button selected
        // An exclusive group will not let its checked button be unticked, so exclusivity is
        // dropped while every radio is cleared and restored afterwards; the group then holds no
        // ticked button until the user picks one.
        policies_->setExclusive(false);
        for (QAbstractButton* each : policies_->buttons()) each->setChecked(false);
        policies_->setExclusive(true);
    }
}

OutputPanelValues OutputPanel::options() const {
    OutputPanelValues options;
    options.folder = folder_->text();
    options.collisionPattern = collisionPattern_->text();
    options.keepFolderStructure = keepFolderStructure_->isChecked();
    const int checked = policies_->checkedId();
    // checkedId() is -1 when nothing is ticked, which maps to None, so a cleared panel reads back
    // as None; with Rename ticked the id is Rename's int value and casts back to Rename.
    options.policy = checked < 0 ? OverwritePolicy::None : static_cast<OverwritePolicy>(checked);
    return options;
}

void OutputPanel::focusFolder() { folder_->setFocus(); }

void OutputPanel::focusCollisionPattern() { collisionPattern_->setFocus(); }

void OutputPanel::browse() {
    // The chooser opens over the top-level window and starts from whatever the field holds.
    const QString chosen = Dialogs().browseFolder(window(), QStringLiteral("Output Path"), folder_->text());
    // A cancelled chooser returns an empty string and leaves the field alone; a result that is not
    // an existing directory is ignored as well.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) folder_->setText(chosen);
}

}  // namespace tolvane::gui
