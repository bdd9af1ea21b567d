// Always-on-top and taskbar hiding as far as they show without a window
// manager: the events, the native window's flags, the window type.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/component_error.h"
#include "desktop/icon_hide.h"
#include "desktop/top_most_window.h"

namespace kesto {
namespace {

TEST(TopMostWindow, EventsOncePerRealChange) {
  QWidget form;
  form.setWindowFlags(Qt::FramelessWindowHint);
  TTopMostWindow topMost(&form);
  ASSERT_NE(form.windowHandle(), nullptr);  // the window exists from creation on
  std::vector<std::string> log;
  topMost.OnBeforeChange = [&](TTopMostWindow* s) { log.push_back(s->AlwaysOnTop() ? "before:on" : "before:off"); };
  topMost.OnAfterChange = [&](TTopMostWindow* s) { log.push_back(s->AlwaysOnTop() ? "after:on" : "after:off"); };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const WId id = form.winId();

  struct Step {
    bool set;
    std::vector<std::string> adds;
  };
  const Step steps[] = {
      {true, {"before:off", "after:on"}}, {true, {}}, {false, {"before:on", "after:off"}}, {false, {}},
      {true, {"before:off", "after:on"}},
  };
  std::vector<std::string> expected;
  for (const Step& step : steps) {
    topMost.SetAlwaysOnTop(step.set);
    expected.insert(expected.end(), step.adds.begin(), step.adds.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), step.set);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.winId(), id);
  }
}

TEST(TopMostWindow, KeptAcrossHideAndShow) {
  QWidget form;
  TTopMostWindow topMost(&form);
  topMost.SetAlwaysOnTop(true);
  form.show();
  form.hide();
  form.show();
  EXPECT_TRUE(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(TopMostWindow, OwnerMustBeAWindow) {
  QWidget form;
  QWidget child(&form);
  EXPECT_THROW(TTopMostWindow(nullptr), EComponentError);
  EXPECT_THROW(TTopMostWindow{&child}, EComponentError);
}

// The hidden flag is one value for the whole process, so this is one test.
TEST(IconHide, MakesAToolWindowOnceAndSharesTheValue) {
  QWidget form;
  form.setWindowFlags(Qt::FramelessWindowHint);
  form.move(123, 45);
  TIconHide hide(&form);
  EXPECT_TRUE(TIconHide::Hidden());
  EXPECT_EQ(form.pos(), QPoint(123, 45));  // the new window type keeps the place
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));

  TIconHide second(&form);  // already hidden: nothing changes
  EXPECT_TRUE(TIconHide::Hidden());

  hide.SetHidden(false);
  EXPECT_FALSE(TIconHide::Hidden());
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  hide.SetHidden(true);
}

}  // namespace
}  // namespace kesto
