#include "skinning/skin_limits.h"

#include <algorithm>

#include "skinning/skin_loader.h"

namespace kesto {

std::int32_t ClampSkinPosition(std::int32_t position) {
  return std::clamp<std::int32_t>(position, -kMaxSkinPosition, kMaxSkinPosition);
}

void TSkinBudget::Take(const std::string& what, std::int64_t width, std::int64_t height) {
  width = std::max<std::int64_t>(width, 0);
  height = std::max<std::int64_t>(height, 0);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width > kMaxSkinSide || height > kMaxSkinSide)
    // "WHAT is WxH, too large: a side may be at most N pixels"
    throw ESkinError(what + " の大きさ " + size + " は大きすぎます (一辺は " + std::to_string(kMaxSkinSide) +
                     " ピクセルまで)");
  // Both sides are at most 2^14 here: the product cannot overflow.
  if (width * height > Left()) {
    ++totalRefusals_;
    // "WHAT (WxH) goes beyond the pixels a skin may hold (N in all)"
    throw ESkinError(what + " (" + size + ") でスキンの画素数が上限の " + std::to_string(kMaxSkinPixels) +
                     " を超えます");
  }
  used_ += width * height;
}

}  // namespace kesto
