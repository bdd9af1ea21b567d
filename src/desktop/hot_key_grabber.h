#pragma once
// The platform side of global hot keys: something that owns key
// combinations system-wide and says when one was pressed. THookHotKey holds
// the rules; this seam lets tests use a fake, and a platform without a
// grabber an inert one.
#include <cstdint>
#include <functional>
#include <memory>

namespace kesto {

// Modifier bits of a registration, in the classic desktop's numbering.
constexpr std::uint32_t MOD_ALT = 1;
constexpr std::uint32_t MOD_CONTROL = 2;
constexpr std::uint32_t MOD_SHIFT = 4;
constexpr std::uint32_t MOD_WIN = 8;  // Super, the logo key

// A 16-bit key combination taken apart: the key (combination AND 0x0FFF;
// its low byte is a virtual-key code) and the modifier bits above.
struct HotKeyParts {
  std::uint16_t key = 0;
  std::uint32_t modifiers = 0;
  friend bool operator==(const HotKeyParts&, const HotKeyParts&) = default;
};

// 0x8000 Alt -> MOD_ALT, 0x4000 Ctrl -> MOD_CONTROL, 0x2000 Shift -> MOD_SHIFT,
// 0x1000 Super -> MOD_WIN.
HotKeyParts SplitHotKey(std::uint16_t combination);

// How the keys are owned, for the settings dialog to explain.
enum class HotKeyMechanism {
  None,           // nothing owns keys system-wide here
  X11Grabs,       // X11 key grabs on the root window
  DesktopPortal,  // the desktop's shortcut service, which may assign other keys
};

class HotKeyGrabber {
 public:
  virtual ~HotKeyGrabber() = default;
  // Takes the combination under `id` (an id already held is given up
  // first). False when the platform refuses, e.g. another program has it.
  virtual bool Grab(int id, HotKeyParts parts) = 0;
  // Gives the id up; false when it was not held.
  virtual bool Release(int id) = 0;
  virtual HotKeyMechanism Mechanism() const { return HotKeyMechanism::None; }

  // Called from the event loop with the id of a pressed combination.
  std::function<void(int id)> OnPressed;
};

// Where there is no way to own keys system-wide: nothing is ever taken.
class InertHotKeyGrabber final : public HotKeyGrabber {
 public:
  bool Grab(int, HotKeyParts) override { return false; }
  bool Release(int) override { return false; }
};

// The grabber for the platform the application runs on.
std::unique_ptr<HotKeyGrabber> MakeHotKeyGrabber();

}  // namespace kesto
