#include "gui/common/OutputFormatList.h"

#include <QComboBox>

#include "core/imaging/OutputFormats.h"

namespace tolvane::gui {

QComboBox* MakeOutputFormatList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("cmbOutFormat"));
    list->setEditable(false);
    list->setMaxVisibleItems(8);
    for (const imaging::OutputFormat& format : imaging::OutputFormatTable())
        list->addItem(QString::fromLatin1(format.label));
    // The separator takes an index of its own, so every entry's index is its core list index.
    list->insertSeparator(imaging::kOutputSeparatorIndex);
    for (const imaging::OutputFormat& format : imaging::AddedOutputFormatTable())
        list->addItem(QString::fromLatin1(format.label));
    list->setCurrentIndex(0);
    return list;
}

}  // namespace tolvane::gui
