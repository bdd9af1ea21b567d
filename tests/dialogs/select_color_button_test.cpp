/*
 * Tests TSelectColorButton, a button that shows a colour and opens a colour dialog on a full
 * click. The fixture swaps in ChooseColor so no real dialog appears: the hook records the colour
 * offered and returns answer, with an empty optional standing for Cancel. The fixture also counts
 * OnClick calls. A press followed by the pointer leaving, or by a release outside the button, must
 * open nothing. The button also checks the real pointer position, so the fixture places the real
 * cursor over it.
 */
#include "dialogs/select_color_button.h"

#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

namespace kesto {
namespace {

struct SelectColorButtonTest : ::testing::Test {
  SelectColorButtonTest() {
    button.ChooseColor = [this](TColor initial, QColorDialog::ColorDialogOptions, QWidget*) {
      asked.push_back(initial);
      return answer;
    };
    button.OnClick = [this](TSelectColorButton&) { ++clicks; };
    button.move(50, 50);
    button.show();
    // The real cursor is placed over the button because the button's pointer check reads the
    // cursor itself, not the synthetic events, and would otherwise let the press go.
    QCursor::setPos(button.mapToGlobal(QPoint(10, 10)));
  }
  TSelectColorButton button;
  std::vector<TColor> asked;
  std::optional<TColor> answer;
  int clicks = 0;
};

TEST_F(SelectColorButtonTest, ClickOpensTheColourDialog) {
  // A new button is 90 by 25 pixels and starts yellow.
  EXPECT_EQ(button.size(), QSize(90, 25));
  EXPECT_EQ(button.Color(), RGBColor(255, 255, 0));
  answer = RGBColor(0, 255, 128);
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(asked, std::vector<TColor>{RGBColor(255, 255, 0)});
  EXPECT_EQ(button.Color(), RGBColor(0, 255, 128));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.Pressed());

  answer.reset();  // cancelled: the colour stays, the click is still reported
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(button.Color(), RGBColor(0, 255, 128));
  EXPECT_EQ(clicks, 2);
}

TEST_F(SelectColorButtonTest, LeavingWhilePressedOpensNothing) {
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(button.Pressed());
  QCursor::setPos(button.mapToGlobal(QPoint(200, 10)));
  // The press is let go by the button's own pointer check once the cursor is outside, so the test
  // waits up to 2000 ms for it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !button.Pressed(); }, 2000)) << "the pointer check lets the press go";
  QCursor::setPos(button.mapToGlobal(QPoint(10, 10)));  // back in before the release
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(clicks, 0);
}

TEST_F(SelectColorButtonTest, ReleasingOutsideOpensNothing) {
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(120, 40));  // before any pointer check ran
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Pressed());
}

// Red fills the middle and reaches (6, 6). (5, 5) is the outline, and columns 2 and 86 of the
// 90-pixel width are the edge.
TEST_F(SelectColorButtonTest, PaintsTheColourInsideAnEdge) {
  button.SetColor(RGBColor(255, 0, 0));
  const QImage picture = button.grab().toImage();
  EXPECT_EQ(picture.pixelColor(45, 12), QColor(255, 0, 0));
  EXPECT_EQ(picture.pixelColor(6, 6), QColor(255, 0, 0));   // just inside the outline
  EXPECT_NE(picture.pixelColor(5, 5), QColor(255, 0, 0));   // the outline
  EXPECT_NE(picture.pixelColor(2, 12), QColor(255, 0, 0));  // the edge
  EXPECT_NE(picture.pixelColor(86, 12), QColor(255, 0, 0));
}

}  // namespace
}  // namespace kesto
