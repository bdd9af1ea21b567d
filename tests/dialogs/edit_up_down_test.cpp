/*
 * Tests TEditUpDown, a QSpinBox subclass for integers, by replaying user actions and checking the
 * result. Each Step describes one action, and Do() plays it through QTest key events, the
 * clipboard or a synthetic wheel event. Every Row then checks three things: the text shown before
 * committing, what Position() reports at that moment, and the value after Enter. Typed text
 * becomes a value only on Enter or when focus leaves; out-of-range numbers are clamped, and empty
 * or number-less text falls back to the previous value.
 */
#include "dialogs/edit_up_down.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// One thing the user does in the box.
struct Step {
  // Only the fields that the step's kind uses matter; the rest keep their defaults.
  enum Kind { Type, Key, Paste, Wheel } kind;
  const char* text = "";
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int wheelNotches = 0;
};
Step Typed(const char* text) { return {Step::Type, text}; }
// The braces fill the fields in declaration order, so text must be given before key.
Step Pressed(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {Step::Key, "", key, modifiers}; }
Step Pasted(const char* text) { return {Step::Paste, text}; }
Step Wheeled(int notches) { return {Step::Wheel, "", Qt::Key_unknown, Qt::NoModifier, notches}; }
// Ctrl+A selects the whole text, so the next typing replaces it.
const Step kSelectAll = Pressed(Qt::Key_A, Qt::ControlModifier);

void Do(TEditUpDown& box, const Step& step) {
  switch (step.kind) {
    case Step::Type: QTest::keyClicks(&box, step.text); break;
    case Step::Key: QTest::keyClick(&box, step.key, step.modifiers); break;
    case Step::Paste:
      // Pasting goes through the real clipboard and Ctrl+V, so the box's own paste filtering runs.
      QApplication::clipboard()->setText(QString::fromUtf8(step.text));
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
      break;
    case Step::Wheel: {
      // The event is aimed at the box's centre; 120 angle-delta units make one standard wheel
      // notch, so Wheeled(-2) sends -240.
      const QPointF at(box.width() / 2.0, box.height() / 2.0);
      QWheelEvent wheel(at, box.mapToGlobal(at), {}, QPoint(0, 120 * step.wheelNotches), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&box, &wheel);
      break;
    }
  }
}

struct Row {
  const char* name;
  std::vector<Step> steps;
  const char* shown;  // the text before the value is committed
  int committed;
  int min = 0;
  int max = 1000;
};

// Each row starts from 40 in a box of 0..1000 (unless it says otherwise),
// the text cursor at the end, and commits with Enter.
TEST(EditUpDown, EditsLikeASpinBoxAndCommitsWithinTheRange) {
  // Worked rows: the range 0..1000 allows at most four digits, so "12345" shows "1234" and commits
  // 1000. Page Up from 40 would reach 50, which is above a maximum of 45, so it stops at 45.
  const Row rows[] = {
      {"1, Backspace, 101 is 101", {kSelectAll, Typed("1"), Pressed(Qt::Key_Backspace), Typed("101")}, "101", 101},
      {"Backspace clears, 101 is typed",
       {Pressed(Qt::Key_Backspace), Pressed(Qt::Key_Backspace), Typed("1"), Pressed(Qt::Key_Backspace), Typed("101")},
       "101",
       101},
      {"Ctrl+A selects, typing replaces", {kSelectAll, Typed("7")}, "7", 7},
      {"Delete at the start", {Pressed(Qt::Key_Home), Pressed(Qt::Key_Delete)}, "0", 0},
      {"Shift+Home selects to the start", {Pressed(Qt::Key_Home, Qt::ShiftModifier), Typed("9")}, "9", 9},
      {"above the range: the upper bound", {kSelectAll, Typed("5000")}, "5000", 1000},
      {"longer than any number of the range: the extra digit is refused", {kSelectAll, Typed("12345")}, "1234", 1000},
      {"below the range: the lower bound", {kSelectAll, Typed("3")}, "3", 10, 10, 1000},
      {"emptied: the value it had", {kSelectAll, Pressed(Qt::Key_Backspace)}, "", 40},
      {"letters are not typed", {kSelectAll, Typed("1x2")}, "12", 12},
      {"paste drops the junk", {kSelectAll, Pasted(" 1a2 ms")}, "12", 12},
      {"paste of no number: the value it had", {kSelectAll, Pasted("abc")}, "", 40},
      {"no minus without negatives", {kSelectAll, Typed("-5")}, "5", 5},
      {"negative where allowed", {kSelectAll, Typed("-50")}, "-50", -50, -100, 100},
      {"negative below the range", {kSelectAll, Typed("-150")}, "-150", -100, -100, 100},
      {"a lone minus: the value it had", {kSelectAll, Typed("-")}, "-", 40, -100, 100},
      {"Up", {Pressed(Qt::Key_Up)}, "41", 41},
      {"Down twice", {Pressed(Qt::Key_Down), Pressed(Qt::Key_Down)}, "38", 38},
      {"Page Up steps by ten", {Pressed(Qt::Key_PageUp)}, "50", 50},
      {"Page Down steps by ten", {Pressed(Qt::Key_PageDown)}, "30", 30},
      {"no step past the upper bound", {Pressed(Qt::Key_PageUp)}, "45", 45, 0, 45},
      {"the wheel steps", {Wheeled(1)}, "41", 41},
      {"the wheel steps down", {Wheeled(-2)}, "38", 38},
      {"typed text out of range, then Up: from the committed bound",
       {kSelectAll, Typed("5000"), Pressed(Qt::Key_Up)},
       "1000",
       1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TEditUpDown box;
    box.resize(80, 24);
    box.SetMin(row.min);
    box.SetMax(row.max);
    box.SetPosition(40);
    box.show();
    box.setFocus();
    // End puts the cursor after "40", so two Backspaces empty the box.
    QTest::keyClick(&box, Qt::Key_End);
    int changes = 0;
    // The counter catches a valueChanged emitted for each keystroke instead of once per commit.
    QObject::connect(&box, &QSpinBox::valueChanged, [&] { ++changes; });
    for (const Step& step : row.steps) Do(box, step);
    EXPECT_EQ(box.text().toStdString(), row.shown);
    // Position() parses and clamps the pending text, so OK saves the shown number even without
    // Enter; empty text gives the old 40.
    EXPECT_EQ(box.Position(), row.committed) << "what OK would save before the commit";
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.value(), row.committed);
    EXPECT_EQ(box.Position(), row.committed);
    EXPECT_EQ(box.text(), QString::number(row.committed)) << "the box shows what it holds";
    EXPECT_LE(changes, 2) << "no value for every key press on the way";
  }
}

// Typing is not a value yet: it becomes one when the box is left.
TEST(EditUpDown, LeavingTheBoxCommits) {
  // A second focusable widget gives the focus somewhere to go when it leaves the box.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new TEditUpDown;
  auto* other = new QLineEdit;
  layout->addWidget(box);
  layout->addWidget(other);
  box->SetMax(100);
  box->SetPosition(40);
  window.show();
  window.activateWindow();
  // The window must be active, or setFocus on the other widget would not take focus from the box.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, "150");
  EXPECT_EQ(box->value(), 40) << "not committed while typing";
  other->setFocus();
  // Leaving commits "150" clamped to the maximum of 100, and the text is rewritten to match.
  EXPECT_EQ(box->value(), 100);
  EXPECT_EQ(box->text(), "100");
}

TEST(EditUpDown, SettingPositionAndBoundsClamps) {
  TEditUpDown box;
  // A new box holds 0 in the range 0..100.
  EXPECT_EQ(box.Position(), 0);
  EXPECT_EQ(box.Min(), 0);
  EXPECT_EQ(box.Max(), 100);
  EXPECT_TRUE(box.alignment() & Qt::AlignRight);
  box.SetPosition(500);
  EXPECT_EQ(box.Position(), 100);
  box.SetMax(50);
  // Lowering the maximum below the value pulls both the value and the shown text down to it.
  EXPECT_EQ(box.Position(), 50);
  EXPECT_EQ(box.text(), "50");
  box.SetMax(40000);  // memory sizes beyond 16 bits
  box.SetPosition(33000);
  EXPECT_EQ(box.Position(), 33000);
  box.SetMin(-100);
  // A position below a negative minimum clamps up to that minimum.
  box.SetPosition(-200);
  EXPECT_EQ(box.Position(), -100);
}

}  // namespace
}  // namespace kesto
