#pragma once
// The About window: the product name and "Version " followed by the version text.

#include <QDialog>

namespace tolvane::gui {

class AboutForm : public QDialog {
    Q_OBJECT

public:
    AboutForm(const QString& productName, const QString& versionText, QWidget* parent);
};

}  // namespace tolvane::gui
