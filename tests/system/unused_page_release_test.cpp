// When unused pages are given back: after the start, and after windows close.
#include "system/unused_page_release.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kesto {
namespace {

using namespace std::chrono_literals;

TEST(UnusedPageRelease, OnceAfterTheStartAndOnceAfterEachRunOfClosedWindows) {
  int releases = 0;
  // Long enough that two windows hidden one after the other fall into one wait.
  UnusedPageRelease release([&] { ++releases; }, 50ms, 50ms);
  QWidget menu;
  QWidget dialog;
  QWidget child(&dialog);
  menu.show();
  dialog.show();

  release.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return releases == 1; }));

  child.hide();  // not a window of its own
  QTest::qWait(150);
  EXPECT_EQ(releases, 1);

  menu.hide();
  dialog.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return releases == 2; }));
  QTest::qWait(150);
  EXPECT_EQ(releases, 2);
}

TEST(UnusedPageRelease, AWindowClosedDuringTheStartDoesNotBringTheReleaseForward) {
  int releases = 0;
  UnusedPageRelease release([&] { ++releases; }, 60s, 1ms);
  QWidget menu;
  menu.show();
  release.Start();
  menu.hide();
  QTest::qWait(200);
  EXPECT_EQ(releases, 0);
}

}  // namespace
}  // namespace kesto
