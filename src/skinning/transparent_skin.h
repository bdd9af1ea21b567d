#pragma once
// TTransparentSkin: makes its owner window uniformly translucent.
#include <QWidget>

#include <cstdint>
#include <functional>

namespace kesto {

// The window alpha of a transparency in percent: (100 - percent) * 255 / 100,
// truncated. A value above 100 counts as 0.
std::uint8_t AlphaOfTransparency(std::uint8_t percent);

class TTransparentSkin {
 public:
  explicit TTransparentSkin(QWidget* owner) : owner_(owner) {}

  std::uint8_t Transparency = 10;  // percent, 0 (opaque) to 100

  // Applies Transparency to the owner window.
  void ApplyTransparency();
  void SetTransparencyAndApply(std::uint8_t percent);

  // Whether the window system applies per-window opacity; when it says no,
  // the window simply stays opaque.
  std::function<bool()> Supported;
  // Run after the opacity is set, for the platform to push the change out at
  // once (on X11 the property change otherwise waits in Qt's buffer).
  std::function<void(QWidget& window)> AfterApply;

 private:
  QWidget* owner_;
};

}  // namespace kesto
