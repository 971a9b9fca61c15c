#include "gui/common/OutputFormatList.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>

#include "core/imaging/OutputFormats.h"

namespace tolvane::gui {

namespace {

// A page that leaves the custom entry out removes its row. A hidden, disabled row takes its
// place, so that the formats after it keep the indexes the core list gives them.
void KeepIndexesWhenCustomEntryGoes(QComboBox* list) {
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, list,
                     [list](const QModelIndex&, int first, int last) {
                         if (first != imaging::kCustomExtensionIndex || last != first || list->count() <= first) return;
                         const QSignalBlocker quiet(list);
                         list->insertItem(first, QString());
                         if (auto* model = qobject_cast<QStandardItemModel*>(list->model()))
                             model->item(first)->setEnabled(false);
                         if (auto* view = qobject_cast<QListView*>(list->view())) view->setRowHidden(first, true);
                     });
}

}  // namespace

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
    KeepIndexesWhenCustomEntryGoes(list);
    list->setCurrentIndex(0);
    return list;
}

}  // namespace tolvane::gui
