// The task list's model: views learn of every change as rows inserted, removed or changed,
// so a selection or scroll position elsewhere in the list survives it.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "gui/app/TaskListModel.h"

namespace tolvane::test {
namespace {

using gui::TaskListModel;

// Each test starts with six rows f0.png to f5.png; the model tester checks every signal the model
// sends for consistency and stops the test at the first fault.
class TaskListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(model_.append(path(i), QString(), QString()));
    }
    QString path(int i) const { return QDir(dir_.path()).filePath(QStringLiteral("f%1.png").arg(i)); }
    QStringList names() const {
        QStringList shown;
        for (int row = 0; row < model_.rowCount(); ++row) shown << model_.text(row, TaskListModel::kFileName);
        return shown;
    }

    QTemporaryDir dir_;
    TaskListModel model_;
    // Declared after model_, the tester is built after the model and destroyed before it.
    QAbstractItemModelTester tester_{&model_, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// The list holds duplicates (3), rows past the end (9) and negative rows (-1); these are ignored.
// The rest are removed from the bottom up, one signal per run of neighbours: {5}, then {2, 3},
// then {0}, with no model reset. That leaves f1 and f4.
TEST_F(TaskListModelTest, RemovingScatteredRowsAnnouncesEachRunOfNeighbours) {
    QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model_, &QAbstractItemModel::modelReset);
    model_.remove({5, 0, 2, 3, 3, 9, -1});
    EXPECT_EQ(names(), (QStringList{"f1.png", "f4.png"}));
    ASSERT_EQ(removed.size(), 3);  // {5}, {2, 3}, {0}
    // Arguments 1 and 2 of the second signal are the first and last row of the run.
    EXPECT_EQ(removed[1][1].toInt(), 2);
    EXPECT_EQ(removed[1][2].toInt(), 3);
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(TaskListModelTest, AFileListedAlreadyAddsNoRowAndChangesAreAnnounced) {
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    // path(2) is listed already, so append refuses it and inserts no row.
    EXPECT_FALSE(model_.append(path(2), QString(), QString()));
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_TRUE(model_.swap(0, 1));
    // Row 6 is past the last row (5), so the swap is refused and announces nothing.
    EXPECT_FALSE(model_.swap(0, 6));
    model_.setStatus(1, batch::RowStatus::Done);
    EXPECT_TRUE(model_.repoint(1, path(9)));
    EXPECT_EQ(changed.size(), 4);  // two rows of the swap, the status, the new name
    EXPECT_EQ(names().mid(0, 2), (QStringList{"f1.png", "f9.png"}));
    EXPECT_EQ(model_.text(1, TaskListModel::kStatus), batch::RowStatusText(batch::RowStatus::Done));
    // The tooltip of the path column is the folder with a trailing slash.
    EXPECT_EQ(model_.data(model_.index(1, TaskListModel::kPath), Qt::ToolTipRole).toString(), dir_.path() + "/");
}

}  // namespace
}  // namespace tolvane::test
