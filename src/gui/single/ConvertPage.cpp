/*
 * Builds the Convert page as one row holding a caption and the output-format list, which may leave
 * out the custom-extension entry, and maps the selected row to an extension and back through the
 * stored preferences.
 */
#include "gui/single/ConvertPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "core/imaging/OutputFormats.h"
#include "gui/common/OutputFormatList.h"

namespace tolvane::gui {

ConvertPage::ConvertPage(QWidget* parent, CustomEntry custom) : OperationPage(parent) {
    setObjectName(QStringLiteral("panConvert"));
    formats_ = MakeOutputFormatList(this);
    customOffered_ = custom == CustomEntry::Offered;
    if (!customOffered_) formats_->removeItem(imaging::kCustomExtensionIndex);
    auto* label = new QLabel(QStringLiteral("Output Format:"), this);
    label->setBuddy(formats_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 20);
    layout->addWidget(label);
    layout->addWidget(formats_, 1);
}

QString ConvertPage::extension() const { return imaging::OutputExtensionAt(formats_->currentIndex()); }

void ConvertPage::loadPreferences(const settings::OperationPreferences& preferences) {
    const QString stored = preferences.convertFormat.trimmed();
    // An empty stored extension selects the custom entry only where it is offered; anything else
    // goes through OutputFormatIndexOf, and any index outside the list, such as the custom index
    // once that entry is removed, falls back to row 0.
    int index =
        stored.isEmpty() && customOffered_ ? imaging::kCustomExtensionIndex : imaging::OutputFormatIndexOf(stored);
    if (index < 0 || index >= formats_->count()) index = 0;
    formats_->setCurrentIndex(index);
}

void ConvertPage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.convertFormat = extension();
}

}  // namespace tolvane::gui
