// The preview moves with the hand: dragging a zoomed picture shows its edges, the wheel zooms
// around the pointer, and 1:1 and fit set the zoom at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "gui/common/PreviewView.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

class PreviewPanZoom : public testing::Test {
protected:
    void SetUp() override {
        view_.resize(200, 100);
        view_.setImage(picture_);
        view_.show();
        QApplication::processEvents();
    }
    // The colour the box shows at `point`.
    QRgb shownAt(QPoint point) { return view_.grab().toImage().pixel(point); }

    const QImage picture_ = MakeTestPicture(400, 300);
    gui::PreviewView view_;
};

TEST_F(PreviewPanZoom, DraggingAZoomedPictureReachesItsCornerAndStopsThere) {
    view_.showActualSize();
    EXPECT_EQ(view_.zoom(), 100);
    EXPECT_EQ(view_.centre(), QPointF(200, 150));
    // Drag far to the lower right: the picture's top-left corner comes into the box's corner.
    QTest::mousePress(&view_, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&view_, QPoint(180, 90));
    QTest::mouseMove(&view_, QPoint(250, 140));  // the pointer may leave the box while dragging
    QTest::mouseRelease(&view_, Qt::LeftButton, {}, QPoint(250, 140));
    EXPECT_EQ(view_.centre(), QPointF(100, 50));
    EXPECT_EQ(shownAt(QPoint(0, 0)), picture_.pixel(0, 0));
    EXPECT_EQ(shownAt(QPoint(150, 70)), picture_.pixel(150, 70));
}

TEST_F(PreviewPanZoom, TheWheelZoomsAroundThePointer) {
    view_.showActualSize();
    const QPointF pointer(40, 30);
    const QPointF under = view_.centre() + (pointer - QPointF(100, 50));
    QWheelEvent wheel(pointer, view_.mapToGlobal(pointer), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view_, &wheel);
    EXPECT_DOUBLE_EQ(view_.zoom(), 125);
    EXPECT_EQ(view_.centre() + (pointer - QPointF(100, 50)) / 1.25, under);
}

TEST_F(PreviewPanZoom, FitShowsTheWholePictureAndASmallPictureStaysInTheMiddle) {
    view_.setZoom(400);
    view_.fitToBox();
    EXPECT_TRUE(view_.isFitting());
    EXPECT_DOUBLE_EQ(view_.zoom(), 100.0 / 3);
    view_.setZoom(10);  // 40 x 30 in a 200 x 100 box: it cannot move
    EXPECT_EQ(view_.centre(), QPointF(200, 150));
    QTest::mousePress(&view_, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(&view_, QPoint(10, 10));
    QTest::mouseRelease(&view_, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(view_.centre(), QPointF(200, 150));
}

}  // namespace
}  // namespace tolvane::test
