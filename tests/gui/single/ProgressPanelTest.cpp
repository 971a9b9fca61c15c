// The progress list of a run window: it keeps the file in hand in view (unless the user looks
// elsewhere), shows each row's status whole and the file written for it, and its clock stands
// still while the run is paused.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "MainWindowFixture.h"
#include "core/batch/RunProgress.h"
#include "gui/common/ProgressPanel.h"

namespace tolvane::test {
namespace {

using batch::RowStatus;

// The panel at the size the single-mode window gives it, on screen.
class ProgressPanelTest : public testing::Test {
protected:
    void SetUp() override {
        panel_.resize(399, 310);
        panel_.show();
        list_ = panel_.findChild<QTableWidget*>("ltvList");
        ASSERT_NE(list_, nullptr);
    }
    QStringList names(int count) const {
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << QStringLiteral("/home/user/pictures/holiday/img_%1.jpg").arg(i, 4, 10, QChar('0'));
        return files;
    }
    bool inView(int row) const {
        const QRect cell = list_->visualRect(list_->model()->index(row, 0));
        return cell.isValid() && list_->viewport()->rect().contains(cell);
    }

    gui::ProgressPanel panel_;
    QTableWidget* list_ = nullptr;
};

TEST_F(ProgressPanelTest, TheListFollowsTheFileInHandUntilTheUserScrollsAway) {
    panel_.beginRun(names(3000));
    for (int row = 0; row < 1265; ++row) panel_.setRowStatus(row, RowStatus::Done);
    EXPECT_TRUE(inView(1265));
    EXPECT_FALSE(inView(0));

    list_->verticalScrollBar()->setValue(0);  // the user looks at the first rows
    for (int row = 1265; row < 1300; ++row) panel_.setRowStatus(row, RowStatus::Done);
    EXPECT_TRUE(inView(0));
    EXPECT_FALSE(inView(1300));

    list_->scrollToItem(list_->item(1300, 0));  // and back to the file in hand: followed again
    for (int row = 1300; row < 2000; ++row) panel_.setRowStatus(row, RowStatus::Skipped);
    EXPECT_TRUE(inView(2000));

    panel_.beginRun(names(50));  // the next run starts at the top, following
    EXPECT_TRUE(inView(0));
    for (int row = 0; row < 40; ++row) panel_.setRowStatus(row, RowStatus::Done);
    EXPECT_TRUE(inView(40));
}

TEST_F(ProgressPanelTest, AfterARunEachStatusShowsWholeBesideTheFileWritten) {
    const QStringList files = names(4);
    panel_.beginRun(files);
    const struct {
        RowStatus status;
        const char* output;
    } rows[] = {{RowStatus::Done, "/out/img_0000.png"},
                {RowStatus::Skipped, ""},
                {RowStatus::Failed, ""},
                {RowStatus::Done, "/out/img_0003.png"}};
    for (int row = 0; row < 4; ++row) panel_.setRowStatus(row, rows[row].status, rows[row].output);
    panel_.endRun();
    QHeaderView* header = list_->horizontalHeader();
    EXPECT_FALSE(list_->isColumnHidden(2));
    const int textMargins = 2 * (list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QString status = panel_.rowStatus(row);
        EXPECT_EQ(status, batch::RowStatusText(rows[row].status));
        EXPECT_GE(header->sectionSize(1), list_->fontMetrics().horizontalAdvance(status) + textMargins);
        EXPECT_EQ(panel_.rowOutput(row), rows[row].output);
    }
    EXPECT_GE(header->sectionSize(1), header->fontMetrics().horizontalAdvance("Status") +
                                          2 * list_->style()->pixelMetric(QStyle::PM_HeaderMargin));
    // Every column lies within the list: nothing is pushed out of sight.
    EXPECT_LE(header->sectionViewportPosition(2) + 40, list_->viewport()->width());
}

TEST_F(ProgressPanelTest, TheClockStandsStillWhilePaused) {
    panel_.beginRun(names(3));
    EXPECT_TRUE(panel_.clockRunning());
    panel_.setPaused(true);
    EXPECT_FALSE(panel_.clockRunning());
    EXPECT_TRUE(panel_.isRunning());
    panel_.setPaused(false);
    EXPECT_TRUE(panel_.clockRunning());
    panel_.setPaused(true);
    panel_.endRun();
    panel_.setPaused(false);  // a late Resume after the end starts nothing
    EXPECT_FALSE(panel_.clockRunning());
}

}  // namespace
}  // namespace tolvane::test
