// Global hot keys: how a combination is taken apart and mapped to X keys,
// and what a press does, with a fake grabber in place of the X server.
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include "desktop/hook_hot_key.h"
#include "desktop/x11/vk_keysym.h"
#include "support/scoped_env.h"

namespace kesto {
namespace {

// The cases show the split: the low byte is the key and the high bits are modifiers, 0x1000 Super,
// 0x2000 Shift, 0x4000 Ctrl and 0x8000 Alt, so 0xE000 | '1' gives '1' with Ctrl, Shift and Alt.
// The key code 0x5B with no high bits is a key, not a modifier.
TEST(HotKeyCombination, SplitsIntoKeyAndModifiers) {
  struct Case {
    const char* name;
    std::uint16_t combination;
    HotKeyParts expected;
  };
  const Case cases[] = {
      {"Ctrl+Alt+T", 0x4000 | 0x8000 | 'T', {'T', MOD_CONTROL | MOD_ALT}},
      {"Shift+F5", 0x2000 | 0x74, {0x74, MOD_SHIFT}},
      {"Ctrl+Shift+Alt+1", 0xE000 | '1', {'1', MOD_CONTROL | MOD_SHIFT | MOD_ALT}},
      {"no modifier", 'W', {'W', 0}},
      {"none at all", 0, {0, 0}},
      {"Super is bit 0x1000", 0x1000 | 'A', {'A', MOD_WIN}},
      {"Ctrl+Super+M", 0x5000 | 'M', {'M', MOD_CONTROL | MOD_WIN}},
      {"Super alone is the key 0x5B", 0x5B, {0x5B, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitHotKey(c.combination), c.expected);
  }
}

// Letters map to lower-case keysyms. Codes with no mapping give 0, and so do values above a byte:
// 0x1041 has 'A' in its low byte yet gives 0, so a whole combination must go through SplitHotKey
// before the lookup.
TEST(HotKeyCombination, VirtualKeysToKeysyms) {
  struct Case {
    const char* name;
    std::uint16_t vk;
    std::uint32_t keysym;
  };
  const Case cases[] = {
      {"A is the lower-case a", 'A', XK_a},
      {"Z", 'Z', XK_z},
      {"0", '0', XK_0},
      {"9", '9', XK_9},
      {"F1", 0x70, XK_F1},
      {"F12", 0x7B, XK_F12},
      {"F24", 0x87, XK_F24},
      {"numpad 0", 0x60, XK_KP_0},
      {"numpad 9", 0x69, XK_KP_9},
      {"numpad *", 0x6A, XK_KP_Multiply},
      {"numpad /", 0x6F, XK_KP_Divide},
      {"numpad .", 0x6E, XK_KP_Decimal},
      {"Page Up", 0x21, XK_Prior},
      {"Page Down", 0x22, XK_Next},
      {"Home", 0x24, XK_Home},
      {"End", 0x23, XK_End},
      {"Left", 0x25, XK_Left},
      {"Down", 0x28, XK_Down},
      {"Insert", 0x2D, XK_Insert},
      {"Delete", 0x2E, XK_Delete},
      {"Space", 0x20, XK_space},
      {"Escape", 0x1B, XK_Escape},
      {"Super", 0x5B, XK_Super_L},
      {"Print", 0x2C, XK_Print},
      {";", 0xBA, XK_semicolon},
      {"=", 0xBB, XK_equal},
      {",", 0xBC, XK_comma},
      {"-", 0xBD, XK_minus},
      {".", 0xBE, XK_period},
      {"/", 0xBF, XK_slash},
      {"`", 0xC0, XK_grave},
      {"[", 0xDB, XK_bracketleft},
      {"\\", 0xDC, XK_backslash},
      {"]", 0xDD, XK_bracketright},
      {"'", 0xDE, XK_apostrophe},
      {"none", 0, 0},
      {"unknown code 0xFF", 0xFF, 0},
      {"beyond a byte", 0x1041, 0},
      {"mouse button code", 0x01, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(x11::KeysymFromVirtualKey(c.vk), c.keysym);
  }
}

// Records grabs; refuses the combinations listed in `taken`.
class FakeGrabber final : public HotKeyGrabber {
 public:
  std::map<int, HotKeyParts>* held;
  std::vector<HotKeyParts> taken;
  explicit FakeGrabber(std::map<int, HotKeyParts>* h) : held(h) {}
  bool Grab(int id, HotKeyParts parts) override {
    // Releasing first makes a grab under a held id replace the old one; a refused grab therefore
    // also leaves that id unheld.
    Release(id);
    for (const HotKeyParts& t : taken)
      if (t == parts) return false;
    (*held)[id] = parts;
    return true;
  }
  // True only when the id was held, so releasing the same id twice gives false the second time.
  bool Release(int id) override { return held->erase(id) == 1; }
  // Calls the base class's OnPressed, the path through which the component under test receives a
  // press.
  void Press(int id) { OnPressed(id); }
};

struct HotKeyFixture {
  QWidget owner;
  // Declared before hotKey, so the map is still alive while the component and its grabber are
  // destroyed.
  std::map<int, HotKeyParts> held;
  // Points into the grabber that hotKey owns; valid as long as hotKey lives.
  FakeGrabber* grabber;
  std::unique_ptr<THookHotKey> hotKey;
  HotKeyFixture() {
    auto fake = std::make_unique<FakeGrabber>(&held);
    grabber = fake.get();
    hotKey = std::make_unique<THookHotKey>(&owner, std::move(fake));
  }
};

TEST(HookHotKey, RegistersReplacesAndRemoves) {
  HotKeyFixture f;
  // 0xC000 is Ctrl+Alt; listing Ctrl+Alt+X as taken makes the fake refuse it.
  f.grabber->taken.push_back(SplitHotKey(0xC000 | 'X'));
  EXPECT_TRUE(f.hotKey->AddHotKey(1, 0xC000 | 'T'));
  EXPECT_EQ(f.held.at(1), (HotKeyParts{'T', MOD_CONTROL | MOD_ALT}));
  EXPECT_FALSE(f.hotKey->AddHotKey(2, 0xC000 | 'X'));  // another program has it
  EXPECT_EQ(f.held.count(2), 0u);
  EXPECT_TRUE(f.hotKey->RemoveHotKey(1));
  EXPECT_FALSE(f.hotKey->RemoveHotKey(1));
  // After removal the id can be reused for another combination, here Shift+F1.
  EXPECT_TRUE(f.hotKey->AddHotKey(1, 0x2000 | 0x70));
  EXPECT_EQ(f.held.at(1), (HotKeyParts{0x70, MOD_SHIFT}));
}

TEST(HookHotKey, PressBringsTheWindowForwardBeforeTheHandler) {
  HotKeyFixture f;
  f.owner.show();
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  // Another window is made active first, so that activating the owner shows up as a change.
  ASSERT_EQ(QApplication::activeWindow(), &other);
  std::vector<int> ids;
  bool raisedFirst = false;
  f.hotKey->OnHotKey = [&](THookHotKey* sender, int id) {
    EXPECT_EQ(sender, f.hotKey.get());
    // The activation was asked for before the handler ran: once the pending
    // window-system events are through, the window is the active one.
    QApplication::processEvents();
    raisedFirst = QApplication::activeWindow() == &f.owner;
    ids.push_back(id);
  };
  // Press runs the handler before it returns, so the id is already recorded.
  f.grabber->Press(3);
  EXPECT_EQ(ids, std::vector<int>{3});
  EXPECT_TRUE(raisedFirst);
}

TEST(HookHotKey, WithoutHandlerNothingHappens) {
  HotKeyFixture f;
  f.owner.show();
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  const QWidget* before = QApplication::activeWindow();
  // No OnHotKey handler is set, and the press does not activate the owner either.
  f.grabber->Press(1);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), before);
}

TEST(HookHotKey, HandlerErrorsAreShownAndPressesGoOn) {
  HotKeyFixture f;
  std::vector<std::string> shown;
  int calls = 0;
  // An exception from the handler goes to OnException with its what() text; the non-ASCII message
  // checks that the text arrives unchanged.
  f.hotKey->OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  f.hotKey->OnHotKey = [&](THookHotKey*, int id) {
    ++calls;
    if (id == 2) throw std::runtime_error("ファイル x は開けません");
  };
  f.grabber->Press(2);
  // The press after the throwing one still reaches the handler, so one failure does not stop later
  // presses.
  f.grabber->Press(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(shown, std::vector<std::string>{"ファイル x は開けません"});
}

// Under the offscreen platform there is no X connection: the component
// takes nothing and never touches X.
TEST(HookHotKey, WithoutXNothingIsTaken) {
  QWidget owner;
  // Built without a grabber, the component picks one itself.
  THookHotKey hotKey(&owner);
  EXPECT_EQ(hotKey.Mechanism(), HotKeyMechanism::None);
  // With no mechanism, adding and removing both report failure.
  EXPECT_FALSE(hotKey.AddHotKey(1, 0xC000 | 'T'));
  EXPECT_FALSE(hotKey.RemoveHotKey(1));
}

// A Wayland session whose session bus is switched off (as the program does
// when none was given) has no portal to ask, and no X here: nothing.
TEST(HookHotKey, WaylandWithoutASessionBusTakesNothing) {
  // ScopedEnv sets each variable for this scope.
  test::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-test");
  test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  // MakeHotKeyGrabber returns an object even when no mechanism is available, and that object
  // reports None.
  EXPECT_EQ(MakeHotKeyGrabber()->Mechanism(), HotKeyMechanism::None);
}

}  // namespace
}  // namespace kesto
