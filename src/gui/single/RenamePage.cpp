/*
 * Builds the rename page: a pattern field, three example labels worked out from the pattern and
 * the first file's name, and Check, Apply and Cancel buttons that do nothing here but re-emit as
 * this page's signals. showExamples reruns after every pattern change, including the setText in
 * loadPreferences, which is not blocked, and after each setFirstFileName. The page never emits
 * parametersChanged, and preferences carry the pattern text in and out unchanged.
 */
#include "gui/single/RenamePage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/batch/RenameByPattern.h"
#include "gui/common/AccessibleWidgets.h"

namespace tolvane::gui {

RenamePage::RenamePage(QWidget* parent) : OperationPage(parent) {
    setObjectName(QStringLiteral("panRename"));
    // The field starts on the library's default pattern, so the examples have something to show
    // before any settings are loaded.
    pattern_ = new QLineEdit(QString::fromLatin1(batch::kDefaultRenamePattern), this);
    pattern_->setObjectName(QStringLiteral("edtNewName"));
    auto* patternLabel = new QLabel(QStringLiteral("New Filename Pattern:"), this);
    patternLabel->setBuddy(pattern_);
    pattern_->setAccessibleName(QStringLiteral("New Filename Pattern"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 8);
    grid->addWidget(patternLabel, 0, 0);
    grid->addWidget(pattern_, 0, 1);
    auto* exampleLabel = new QLabel(QStringLiteral("Example:"), this);
    grid->addWidget(exampleLabel, 1, 0, Qt::AlignTop);
    const char* names[] = {"labEg1", "labEg2", "labEg3"};
    for (int i = 0; i < 3; ++i) {
        examples_[i] = new QLabel(this);
        examples_[i]->setObjectName(QLatin1String(names[i]));
        examples_[i]->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        grid->addWidget(examples_[i], 1 + i, 1);
    }
    // The caption's buddy is the first example, since it names the whole column of three.
    exampleLabel->setBuddy(examples_[0]);
    grid->addWidget(new DecorationLabel(QStringLiteral("......"), this), 4, 1);
    grid->setColumnStretch(1, 1);

    auto* apply = new QPushButton(QStringLiteral("&Apply"), this);
    apply->setObjectName(QStringLiteral("btnApplyRename"));
    // As the default button, Apply is the one Enter presses on this page.
    apply->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("SeSkinButton2"));
    auto* check = new QPushButton(QStringLiteral("C&heck"), this);
    check->setObjectName(QStringLiteral("btnCheckRename"));
    check->setAccessibleName(QStringLiteral("Check"));
    check->setAccessibleDescription(QStringLiteral("Show each file's new name, without renaming anything"));
    check->setToolTip(check->accessibleDescription());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(check);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(pattern_, &QLineEdit::textChanged, this, &RenamePage::showExamples);
    connect(apply, &QPushButton::clicked, this, &RenamePage::applyClicked);
    connect(check, &QPushButton::clicked, this, &RenamePage::checkClicked);
    connect(cancel, &QPushButton::clicked, this, &RenamePage::cancelClicked);
    // The first run has an empty first file name until setFirstFileName supplies one.
    showExamples();
}

void RenamePage::loadPreferences(const settings::OperationPreferences& preferences) {
    pattern_->setText(preferences.renamePattern);
}

void RenamePage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.renamePattern = pattern_->text();
}

QString RenamePage::pattern() const { return pattern_->text(); }

void RenamePage::setFirstFileName(const QString& fileName) {
    firstFileName_ = fileName;
    showExamples();
}

void RenamePage::showExamples() {
    const QStringList examples = batch::RenameExamples(pattern_->text(), firstFileName_);
    // value(i) gives an empty string past the list's end, so a label with no example is cleared
    // rather than keeping an old one.
    for (int i = 0; i < 3; ++i) examples_[i]->setText(examples.value(i));
}

}  // namespace tolvane::gui
