/*
 * Sets the opacity of the owner's top-level window from Transparency, skipping when there is no
 * owner or Supported says no, then runs AfterApply.
 */
#include "skinning/transparent_skin.h"

namespace kesto {

std::uint8_t AlphaOfTransparency(std::uint8_t percent) {
  if (percent > 100) percent = 0;
  // Truncating, 10 percent gives 90 * 255 / 100 = 229.
  return static_cast<std::uint8_t>((100 - percent) * 255 / 100);
}

void TTransparentSkin::ApplyTransparency() {
  if (owner_ == nullptr) return;
  if (Supported && !Supported()) return;
  QWidget* window = owner_->window();
  window->setWindowOpacity(AlphaOfTransparency(Transparency) / 255.0);
  if (AfterApply) AfterApply(*window);
}

void TTransparentSkin::SetTransparencyAndApply(std::uint8_t percent) {
  Transparency = percent;
  ApplyTransparency();
}

}  // namespace kesto
