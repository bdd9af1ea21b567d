#include "dialogs/edit_up_down.h"

#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace kesto {
namespace {

struct EditUpDownTest : ::testing::Test {
  EditUpDownTest() {
    box.resize(60, 21);
    box.SetMin(0);
    box.SetMax(100);
    box.SetPosition(40);
    box.show();
    box.setFocus();
  }
  TEditUpDown box;
};

TEST_F(EditUpDownTest, StartsAtZeroWithDefaultRange) {
  TEditUpDown fresh;
  EXPECT_EQ(fresh.text(), "0");
  EXPECT_EQ(fresh.Position(), 0);
  EXPECT_EQ(fresh.Min(), 0);
  EXPECT_EQ(fresh.Max(), 100);
  EXPECT_EQ(fresh.maxLength(), 3);
  EXPECT_TRUE(fresh.alignment() & Qt::AlignRight);
}

TEST_F(EditUpDownTest, OnlyDigitsAndMinusCanBeTyped) {
  const struct {
    const char* name;
    Qt::Key key;
    const char* text;  // typed text, as the keyboard gives it
    const char* after;
  } rows[] = {
      {"digit", Qt::Key_7, "7", "407"},
      {"minus", Qt::Key_Minus, "-", "40-"},
      {"letter refused", Qt::Key_A, "a", "40"},
      {"plus refused", Qt::Key_Plus, "+", "40"},
      {"space refused", Qt::Key_Space, " ", "40"},
      {"backspace refused", Qt::Key_Backspace, "\b", "40"},
  };
  for (const auto& row : rows) {
    box.SetPosition(40);
    box.end(false);
    box.setMaxLength(5);
    QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier, row.text);
    QApplication::sendEvent(&box, &press);
    EXPECT_EQ(box.text().toStdString(), row.after) << row.name;
  }
}

TEST_F(EditUpDownTest, DeleteAndOvertypingStillEdit) {
  box.home(false);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), "0");
  EXPECT_EQ(box.Position(), 0);
  box.selectAll();
  QTest::keyClicks(&box, "55");
  EXPECT_EQ(box.text(), "55");
  EXPECT_EQ(box.Position(), 55);
}

TEST_F(EditUpDownTest, TextOutOfRangeStaysButPositionKeepsLastValid) {
  const struct {
    const char* name;
    const char* text;
    int position;
  } rows[] = {
      {"above the range", "150", 40}, {"below the range", "-1", 40},  {"empty", "", 40},
      {"not a number", "-", 40},      {"within the range", "99", 99}, {"lower bound", "0", 0},
  };
  for (const auto& row : rows) {
    box.SetPosition(40);
    box.setText(row.text);
    EXPECT_EQ(box.text().toStdString(), row.text) << row.name;
    EXPECT_EQ(box.Position(), row.position) << row.name;
  }
}

TEST_F(EditUpDownTest, ArrowKeysStepWithinTheRange) {
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.Position(), 41);
  EXPECT_EQ(box.text(), "41");
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.Position(), 39);

  box.SetPosition(100);
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.Position(), 100) << "no step past the upper bound";
  EXPECT_EQ(box.text(), "100");

  box.setText("150");  // out of range on screen: the step starts from the text
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), "150") << "149 is out of range too, nothing changes";
  EXPECT_EQ(box.Position(), 100);
}

TEST_F(EditUpDownTest, SettingPositionAndBoundsClamps) {
  box.SetPosition(500);
  EXPECT_EQ(box.Position(), 100);
  EXPECT_EQ(box.text(), "100");
  box.SetMax(50);
  EXPECT_EQ(box.Position(), 50);
  EXPECT_EQ(box.text(), "50");
  EXPECT_EQ(box.maxLength(), 2);
  box.SetMin(-100);
  EXPECT_EQ(box.maxLength(), 4) << "\"-100\" is the longer bound's text";
  box.SetMax(9999);
  EXPECT_EQ(box.maxLength(), 4);
  box.SetMax(40000);  // memory sizes beyond 16 bits
  box.SetPosition(33000);
  EXPECT_EQ(box.Position(), 33000);
}

TEST_F(EditUpDownTest, SpinButtonStepsAndShowsTheValue) {
  TUpDownButton* spin = box.UpDown();
  EXPECT_EQ(spin->geometry().right(), box.width() - 1 - box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
  EXPECT_EQ(box.Position(), 41);
  EXPECT_EQ(box.text(), "41");
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() - 2));
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() - 2));
  EXPECT_EQ(box.Position(), 39);

  box.setText("150");
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
  EXPECT_EQ(box.text(), "40") << "the spin control counts from the last valid value";
}

TEST_F(EditUpDownTest, ChangeEventFollowsEveryTextChange) {
  int changes = 0;
  box.OnChange = [&](TEditUpDown&) { ++changes; };
  box.setText("150");
  box.SetPosition(3);
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(changes, 3);
}

TEST_F(EditUpDownTest, NeverLowerThanItsText) {
  box.resize(60, 5);
  EXPECT_GE(box.height(), box.fontMetrics().height() + 4);
}

}  // namespace
}  // namespace kesto
