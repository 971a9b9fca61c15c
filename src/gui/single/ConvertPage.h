#pragma once
// Convert: the output format every file is written in.

#include "gui/single/OperationPage.h"

class QComboBox;

namespace tolvane::gui {

class ConvertPage : public OperationPage {
    Q_OBJECT

public:
    // The 26 output formats, and with `CustomEntry::Offered` "All files (custom extension)"
    // after them.
    enum class CustomEntry { Offered, LeftOut };
    explicit ConvertPage(QWidget* parent = nullptr, CustomEntry custom = CustomEntry::Offered);

    // The selected entry's extension; empty for "All files (custom extension)".
    QString extension() const;

    // The stored extension selects its entry; one this list does not offer selects the first.
    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    QComboBox* formatList() const { return formats_; }

private:
    QComboBox* formats_ = nullptr;
    bool customOffered_ = true;
};

}  // namespace tolvane::gui
