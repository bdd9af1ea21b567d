// Handing the keys from one grabber to another: what was held moves, what
// was released stays released, and presses come from the one in charge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/fallback_hot_key_grabber.h"

namespace kesto {
namespace {

// Logs each call as name, id and key code, so Grab(1, {'A', 0}) on "portal" logs "portal grab 1
// 65"; every grab and release succeeds.
struct LoggingGrabber final : HotKeyGrabber {
  LoggingGrabber(std::string name, HotKeyMechanism kind, std::vector<std::string>* log)
      : name(std::move(name)), kind(kind), log(log) {}
  bool Grab(int id, HotKeyParts parts) override {
    log->push_back(name + " grab " + std::to_string(id) + " " + std::to_string(parts.key));
    return true;
  }
  bool Release(int id) override {
    log->push_back(name + " release " + std::to_string(id));
    return true;
  }
  HotKeyMechanism Mechanism() const override { return kind; }
  std::string name;
  HotKeyMechanism kind;
  std::vector<std::string>* log;
};

TEST(FallbackHotKeyGrabber, KeysMoveToTheSecondAndPressesFollow) {
  std::vector<std::string> log;
  auto first = std::make_unique<LoggingGrabber>("portal", HotKeyMechanism::DesktopPortal, &log);
  LoggingGrabber* portal = first.get();
  LoggingGrabber* x11 = nullptr;
  // The factory runs when the grabber falls back; the test keeps a raw pointer to what it made
  // while the grabber takes ownership.
  FallbackHotKeyGrabber grabber(std::move(first), [&] {
    auto second = std::make_unique<LoggingGrabber>("x11", HotKeyMechanism::X11Grabs, &log);
    x11 = second.get();
    return second;
  });
  std::vector<int> pressed;
  grabber.OnPressed = [&](int id) { pressed.push_back(id); };

  grabber.Grab(1, {'A', 0});
  grabber.Grab(2, {'B', 0});
  grabber.Release(2);
  grabber.Grab(3, {'C', 0});
  // A press raised on the first grabber reaches the combined grabber's handler while the first is
  // in charge.
  portal->OnPressed(1);
  EXPECT_EQ(grabber.Mechanism(), HotKeyMechanism::DesktopPortal);
  EXPECT_FALSE(grabber.FellBack());

  // Falling back releases the keys still held on the first grabber, 1 and 3 but not the released
  // 2, and grabs them on the second with their original parts, as the log shows; the second call
  // adds nothing to the log.
  grabber.FallBack();
  grabber.FallBack();  // once only
  EXPECT_TRUE(grabber.FellBack());
  EXPECT_EQ(grabber.Mechanism(), HotKeyMechanism::X11Grabs);
  ASSERT_NE(x11, nullptr);
  EXPECT_FALSE(portal->OnPressed);  // the first is silent from now on
  // A press from the new grabber is forwarded too, making pressed {1, 3}.
  x11->OnPressed(3);
  grabber.Release(1);
  grabber.Grab(4, {'D', 0});

  EXPECT_EQ(pressed, (std::vector<int>{1, 3}));
  EXPECT_EQ(log, (std::vector<std::string>{"portal grab 1 65", "portal grab 2 66", "portal release 2",
                                           "portal grab 3 67", "portal release 1", "portal release 3", "x11 grab 1 65",
                                           "x11 grab 3 67", "x11 release 1", "x11 grab 4 68"}));
}

TEST(FallbackHotKeyGrabber, WithNothingToFallBackToTheKeysAreNotHeld) {
  std::vector<std::string> log;
  FallbackHotKeyGrabber grabber(std::make_unique<LoggingGrabber>("portal", HotKeyMechanism::DesktopPortal, &log),
                                [] { return nullptr; });
  grabber.Grab(1, {'A', 0});
  grabber.FallBack();
  EXPECT_EQ(grabber.Mechanism(), HotKeyMechanism::None);
  EXPECT_FALSE(grabber.Grab(2, {'B', 0}));
}

}  // namespace
}  // namespace kesto
