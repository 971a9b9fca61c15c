#pragma once
// Rename: the numbered name pattern with three live examples, and the page's own Apply
// and Cancel, and Check (the output settings play no part in a rename).

#include "gui/single/OperationPage.h"

class QLabel;
class QLineEdit;

namespace tolvane::gui {

class RenamePage : public OperationPage {
    Q_OBJECT

public:
    explicit RenamePage(QWidget* parent = nullptr);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;

    QString pattern() const;
    // The examples take the extension of this file name (the task list's first).
    void setFirstFileName(const QString& fileName);

signals:
    void applyClicked();
    void checkClicked();
    void cancelClicked();

private:
    void showExamples();

    QLineEdit* pattern_ = nullptr;
    QLabel* examples_[3] = {};
    QString firstFileName_;
};

}  // namespace tolvane::gui
