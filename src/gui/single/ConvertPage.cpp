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
    if (custom == CustomEntry::LeftOut) formats_->removeItem(imaging::kCustomExtensionIndex);
    auto* label = new QLabel(QStringLiteral("Output Format:"), this);
    label->setBuddy(formats_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 20);
    layout->addWidget(label);
    layout->addWidget(formats_, 1);
}

QString ConvertPage::extension() const { return imaging::OutputExtensionAt(formats_->currentIndex()); }

}  // namespace tolvane::gui
