// The pointer of the layer surface as the widgets see it: the same events in
// the same order as from a window Qt shows itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QToolTip>

#include <string>
#include <vector>

#include "desktop/wayland/synthetic_pointer.h"

namespace kesto::wayland {
namespace {

// A widget that writes down the pointer events it gets, and takes its
// presses or leaves them to its parent.
class Probe : public QWidget {
 public:
  // Keeps the log by reference, so the vector must outlive the probe; every probe in a test writes
  // to the same vector, which gives one ordered record across widgets.
  Probe(const char* name, QWidget* parent, std::vector<std::string>& log, bool takesPresses)
      : QWidget(parent), log_(log), takes_(takesPresses) {
    setObjectName(name);
  }

 protected:
  // Mouse events are logged as "name kind x,y gX,Y", local then global, and return true so
  // QWidget::event never handles them. Accepting or ignoring is what counts: an ignored press is
  // passed on to the parent, as the label-to-window test shows.
  bool event(QEvent* event) override {
    const std::string name = objectName().toStdString();
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Of the four mouse event types handled here, the only one left after press, release and
        // move is the double click.
        const char* kind = event->type() == QEvent::MouseButtonPress     ? "press"
                           : event->type() == QEvent::MouseButtonRelease ? "release"
                           : event->type() == QEvent::MouseMove          ? "move"
                                                                         : "double";
        const QPoint at = mouse->position().toPoint();
        const QPoint global = mouse->globalPosition().toPoint();
        log_.push_back(name + " " + kind + " " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " g" +
                       std::to_string(global.x()) + "," + std::to_string(global.y()));
        // Moves are always accepted, so only presses, releases and double clicks can travel up
        // from a widget that does not take them.
        if (takes_ || event->type() == QEvent::MouseMove)
          event->accept();
        else
          event->ignore();
        return true;
      }
      // Enter and Leave are only logged and then fall through to QWidget::event for the widget's
      // own handling.
      case QEvent::Enter: log_.push_back(name + " enter"); break;
      case QEvent::Leave: log_.push_back(name + " leave"); break;
      // The label ignores the menu request so it climbs to the window; the window accepts it, so
      // the request stops there.
      case QEvent::ContextMenu: {
        const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
        log_.push_back(name + " menu g" + std::to_string(global.x()) + "," + std::to_string(global.y()));
        if (!takes_) {
          event->ignore();
          return true;
        }
        return true;
      }
      default: break;
    }
    // Other events, tooltip requests among them, get QWidget's default handling, which the tooltip
    // tests at the end depend on.
    return QWidget::event(event);
  }

 private:
  std::vector<std::string>& log_;
  // True for the window and the button, false for the label, which leaves presses and menu
  // requests to its parent.
  bool takes_;
};

// The window sits at (300,200) with size 100x60; the button covers local x and y from 10 to 29,
// the label x 40 to 59 on the same row, so local (15,15) is button (5,5) and (45,15) is label
// (5,5).
class SyntheticPointerTest : public ::testing::Test {
 protected:
  SyntheticPointerTest() {
    window_.setAttribute(Qt::WA_DontShowOnScreen);  // as the layer surface's window
    window_.setGeometry(300, 200, 100, 60);
    button_->setGeometry(10, 10, 20, 20);
    label_->setGeometry(40, 10, 20, 20);
    window_.show();
    // Showing the window may already bring events; clearing here lets each test start from an
    // empty log.
    log_.clear();
  }

  // Positions in the window; the desktop's are the window's place added.
  static QPointF G(QPointF local) { return local + QPointF(300, 200); }
  // Local (15,15) enters with global (315,215), the window's place added.
  void EnterAt(QPointF p) { pointer_.Enter(p, G(p)); }
  void MoveTo(QPointF p) { pointer_.Move(p, G(p)); }
  // Press and release one millisecond apart; these times are what the double-click detection
  // measures.
  void Click(Qt::MouseButton button, std::uint32_t time) {
    pointer_.Button(button, true, time);
    pointer_.Button(button, false, time + 1);
  }
  // Hands back everything logged since the last Take and empties the log, so each expectation
  // covers one step.
  std::vector<std::string> Take() { return std::exchange(log_, {}); }

  // Declared before the probes that hold a reference to it, so it is built first and destroyed
  // last; the two children are owned and deleted by window_.
  std::vector<std::string> log_;
  Probe window_{"window", nullptr, log_, true};
  Probe* button_ = new Probe("button", &window_, log_, true);
  Probe* label_ = new Probe("label", &window_, log_, false);
  // Built last, after the window and its children exist.
  SyntheticPointer pointer_{&window_};
};

using Log = std::vector<std::string>;

// After the press the button keeps every move and the release, even off the window: (90,50) is
// button (80,40), (-30,5) is button (-40,-5) at global (270,205). Releasing outside ends with a
// leave and clears WA_UnderMouse.
TEST_F(SyntheticPointerTest, ThePressedWidgetHasEveryMoveAndTheReleaseWhereverThePointerGoes) {
  EnterAt({15, 15});
  // A move without buttons reaches only a widget that tracks the mouse, as in Qt's own windows.
  EXPECT_EQ(Take(), (Log{"window enter", "button enter"}));
  pointer_.Button(Qt::LeftButton, true, 1000);
  MoveTo({90, 50});  // over the window, off the button
  MoveTo({-30, 5});  // off the window
  pointer_.Button(Qt::LeftButton, false, 1100);
  EXPECT_EQ(Take(), (Log{"button press 5,5 g315,215", "button move 80,40 g390,250", "button move -40,-5 g270,205",
                         "button release -40,-5 g270,205", "button leave"}));
  EXPECT_FALSE(button_->testAttribute(Qt::WA_UnderMouse));
}

TEST_F(SyntheticPointerTest, APressTheWidgetLeavesGoesToItsParent) {
  EnterAt({45, 15});
  Take();
  pointer_.Button(Qt::LeftButton, true, 1000);
  // The label ignores the press, so the window gets the same press in its own coordinates with the
  // same global position.
  EXPECT_EQ(Take(), (Log{"label press 5,5 g345,215", "window press 45,15 g345,215"}));
}

TEST_F(SyntheticPointerTest, EnteringAndLeavingFollowThePointer) {
  EnterAt({15, 15});
  MoveTo({45, 15});
  EXPECT_TRUE(label_->testAttribute(Qt::WA_UnderMouse));
  EXPECT_FALSE(button_->testAttribute(Qt::WA_UnderMouse));
  pointer_.Leave();
  // Crossing from button to label gives a leave then an enter; Leave closes the label and then the
  // window.
  EXPECT_EQ(Take(),
            (Log{"window enter", "button enter", "button leave", "label enter", "label leave", "window leave"}));
  // With tracking on, the moves come too.
  label_->setMouseTracking(true);
  EnterAt({45, 15});
  // With tracking on, entering also sends a move at the entry point.
  EXPECT_EQ(Take(), (Log{"window enter", "label enter", "label move 5,5 g345,215"}));
}

struct DoubleCase {
  const char* name;
  // With a style interval of 400 ms, -1 gives a gap of 399 ms, just within it.
  int gapMs;     // between the presses; negative: the style's interval less this
  int distance;  // pixels between them
  Qt::MouseButton second;
  bool isDouble;
};

class DoubleClick : public SyntheticPointerTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleClick, IsToldByTimeDistanceAndButton) {
  const DoubleCase& c = GetParam();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // A negative gap is taken from the style's interval so the JustInTime row sits one millisecond
  // inside it whatever the platform's setting.
  const std::uint32_t gap = static_cast<std::uint32_t>(c.gapMs >= 0 ? c.gapMs : interval + c.gapMs);
  EnterAt({12, 12});
  Click(Qt::LeftButton, 5000);
  // Shifts the pointer by the row's distance between the clicks; the Take after it discards the
  // first click's events so only the second click is counted.
  MoveTo({12.0 + c.distance, 12});
  Take();
  Click(c.second, 5000 + gap);
  int doubles = 0;
  // Counts the double-click lines logged by the second click; the rows expect one or none.
  for (const std::string& line : Take()) doubles += line.find(" double ") != std::string::npos;
  EXPECT_EQ(doubles, c.isDouble ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, DoubleClick,
                         ::testing::Values(DoubleCase{"Quick", 100, 0, Qt::LeftButton, true},
                                           DoubleCase{"JustInTime", -1, 0, Qt::LeftButton, true},
                                           DoubleCase{"TooLate", 0x7fff, 0, Qt::LeftButton, false},
                                           DoubleCase{"MovedALittle", 100, 2, Qt::LeftButton, true},
                                           DoubleCase{"MovedTooFar", 100, 8, Qt::LeftButton, false},
                                           DoubleCase{"AnotherButton", 100, 0, Qt::MiddleButton, false}),
                         [](const auto& info) { return info.param.name; });

// Four presses 100 ms apart on the same spot give a double click on the second and fourth: the
// third press starts a new pair instead of extending the first.
TEST_F(SyntheticPointerTest, AThirdQuickPressIsNoSecondDoubleClick) {
  EnterAt({15, 15});
  Click(Qt::LeftButton, 100);
  Click(Qt::LeftButton, 200);
  Click(Qt::LeftButton, 300);
  Click(Qt::LeftButton, 400);
  int doubles = 0;
  for (const std::string& line : Take()) doubles += line.find(" double ") != std::string::npos;
  EXPECT_EQ(doubles, 2);  // the second and the fourth press
}

TEST_F(SyntheticPointerTest, ARightPressAsksForTheMenuUpToTheWindow) {
  EnterAt({45, 15});
  Take();
  pointer_.Button(Qt::RightButton, true, 1000);
  // Both presses come first, then the menu request, which the label passes up to the window just
  // as it did the press.
  EXPECT_EQ(Take(), (Log{"label press 5,5 g345,215", "window press 45,15 g345,215", "label menu g345,215",
                         "window menu g345,215"}));
}

// While a modal dialog is active nothing at all is logged, not even the enter.
TEST_F(SyntheticPointerTest, NothingReachesTheWindowWhileAModalDialogIsOpen) {
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  EnterAt({15, 15});
  Click(Qt::LeftButton, 1000);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(SyntheticPointerTest, APressWhileAMenuIsOpenOnlyClosesTheMenu) {
  QMenu menu;
  menu.addAction("entry");
  menu.popup({0, 0});
  // popup is asynchronous, so the test waits until the menu is the active popup before pressing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
  EnterAt({15, 15});
  Take();
  // The press only closes the open popup and reaches no widget.
  pointer_.Button(Qt::LeftButton, true, 1000);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(Take(), Log{});
  // The release of that press is nobody's; the next click is the button's.
  pointer_.Button(Qt::LeftButton, false, 1001);
  Click(Qt::LeftButton, 5000);
  EXPECT_EQ(Take(), (Log{"button press 5,5 g315,215", "button release 5,5 g315,215"}));
}

// Without an Enter the pointer has no position, so the buttons deliver nothing.
TEST_F(SyntheticPointerTest, APressBeforeThePointerEnteredIsIgnored) {
  Click(Qt::LeftButton, 1000);
  EXPECT_EQ(Take(), Log{});
}

// The pressed widget is deleted mid-press; the later move, release, move and leave must go through
// without it, and the pointer must report no button held at the end.
TEST_F(SyntheticPointerTest, AWidgetThatGoesAwayDuringThePressCostsNothing) {
  EnterAt({15, 15});
  pointer_.Button(Qt::LeftButton, true, 1000);
  delete button_;  // a skin reloaded while the button is held
  button_ = nullptr;
  MoveTo({20, 20});
  pointer_.Button(Qt::LeftButton, false, 1100);
  MoveTo({50, 15});
  pointer_.Leave();
  EXPECT_EQ(pointer_.Buttons(), Qt::NoButton);
}

TEST_F(SyntheticPointerTest, RestingOnAWidgetShowsItsTooltipAndLeavingHidesIt) {
  label_->setToolTip("Free memory");
  EnterAt({45, 15});
  // The tooltip comes only after the pointer rests, so the test waits up to three seconds for it.
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
  EXPECT_EQ(QToolTip::text(), "Free memory");
  MoveTo({80, 40});  // off the label
  pointer_.Leave();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

TEST_F(SyntheticPointerTest, AHeldButtonWakesNoTooltip) {
  label_->setToolTip("Free memory");
  EnterAt({45, 15});
  // A held button keeps the tooltip from appearing even after the pointer rests for 1.2 seconds.
  pointer_.Button(Qt::LeftButton, true, 1000);
  MoveTo({46, 15});
  QTest::qWait(1200);
  EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace kesto::wayland
