/*
 * Lays out the About dialog from top to bottom: the program icon, the product name in a larger
 * bold font, the version line, a one-sentence description, the settings file path and an OK
 * button. The path label can be selected with mouse or keyboard, so the path can be copied. OK
 * closes the dialog, and the fixed size constraint makes the layout set the dialog's size from its
 * contents.
 */
#include "gui/app/AboutForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/ProgramFolder.h"
#include "gui/common/ProgramIcons.h"

namespace tolvane::gui {

AboutForm::AboutForm(const QString& productName, const QString& versionText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);

    auto* icon = new QLabel(this);
    // The pixmap is made for the widget's device pixel ratio, so the 42 by 42 icon stays sharp on
    // high-density screens.
    icon->setPixmap(ProgramIcon(QStringLiteral("tolvane")).pixmap(QSize(42, 42), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* name = new QLabel(productName, this);
    name->setObjectName(QStringLiteral("labProduct"));
    QFont big = name->font();
    // 1.6 times the label's own point size, so the name follows the user's font: 10 points become
    // 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(QStringLiteral("Version ") + versionText, this);
    version->setObjectName(QStringLiteral("labVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* blurb = new QLabel(QStringLiteral("Batch conversion, resizing, rotation, renaming, date stamps and "
                                            "watermarks for many image files at once."),
                             this);
    blurb->setWordWrap(true);
    blurb->setAlignment(Qt::AlignCenter);
    layout->addWidget(blurb);

    // Where the settings are kept, for a user who wants to back them up or start afresh.
    auto* settingsFile = new QLabel(QStringLiteral("Settings: ") + platform::SettingsFilePath(), this);
    settingsFile->setObjectName(QStringLiteral("labSettingsFile"));
    settingsFile->setAlignment(Qt::AlignCenter);
    settingsFile->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(settingsFile);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    // OK is connected to close, not accept, so the dialog is hidden and a later show can bring the
    // same one back.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    layout->addWidget(buttons);
    // As wide as a long settings path needs, never narrower than the text above wants.
    setMinimumWidth(380);
    // The layout fixes the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tolvane::gui
