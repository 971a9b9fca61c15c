#pragma once
// The detail view of the folder browser: the selected folder's files that match the
// current mask, one row each with the name and the size in whole kilobytes. Folders are not
// listed; hidden files are. Rows can be dragged onto the task list.

#include <QStringList>
#include <QTreeWidget>

namespace tolvane::gui {

class FileListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit FileListView(QWidget* parent = nullptr);

    // Lists `folder` with `masks`; an empty folder path lists nothing.
    void showFolder(const QString& folder);
    void setMasks(const QStringList& masks);
    const QStringList& masks() const { return masks_; }
    const QString& folder() const { return folder_; }
    // Lists the folder again (after the mask changed).
    void refresh();

    int rowCountShown() const { return topLevelItemCount(); }
    QString rowCaption(int row) const;
    QString rowSizeText(int row) const;
    bool isRowSelected(int row) const;
    // Selects exactly the rows given (for keyboard-free use and tests).
    void selectRows(const QList<int>& rows);
    // The full path of the first selected row, or empty.
    QString selectedFullPath() const;

signals:
    void fileClicked(const QString& fullPath);
    void openRequested(const QString& fullPath);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    // Enter opens the current row; moving to another row previews it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString folder_;
    QStringList masks_;
};

}  // namespace tolvane::gui
