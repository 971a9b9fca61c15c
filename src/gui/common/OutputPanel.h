#pragma once
// The output settings of a batch window: the output folder with its browse button, the
// overwrite policy with the collision pattern, and the Check, Apply and Cancel buttons.

#include <QString>
#include <QWidget>

#include "core/settings/OverwritePolicy.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolvane::gui {

struct OutputPanelValues {
    QString folder;
    settings::OverwritePolicy policy = settings::OverwritePolicy::Query;
    QString collisionPattern = QStringLiteral("%Name%_New");
    // Each output goes to the subfolder its source has below the folder that holds every source.
    bool keepFolderStructure = false;
};

class OutputPanel : public QWidget {
    Q_OBJECT

public:
    explicit OutputPanel(QWidget* parent = nullptr);

    void setOptions(const OutputPanelValues& options);
    OutputPanelValues options() const;

    // Focus for the field a refused run names.
    void focusFolder();
    void focusCollisionPattern();

signals:
    void applyClicked();
    void checkClicked();
    void cancelClicked();

private:
    void browse();

    QLineEdit* folder_ = nullptr;
    QLineEdit* collisionPattern_ = nullptr;
    QCheckBox* keepFolderStructure_ = nullptr;
    QButtonGroup* policies_ = nullptr;
};

}  // namespace tolvane::gui
