/*
 * Bounds skin geometry before anything is allocated: positions are clamped, and TSkinBudget::Take
 * checks each element's sides, then its area against what is left, and adds the area to used_ only
 * when both checks pass.
 */
#include "skinning/skin_limits.h"

#include <QCoreApplication>

#include <algorithm>

#include "skinning/skin_loader.h"

namespace kesto {

std::int32_t ClampSkinPosition(std::int32_t position) {
  return std::clamp<std::int32_t>(position, -kMaxSkinPosition, kMaxSkinPosition);
}

void TSkinBudget::Take(const std::string& what, std::int64_t width, std::int64_t height) {
  // Negative sizes count as zero, so an inverted element costs nothing instead of giving pixels
  // back to the budget.
  width = std::max<std::int64_t>(width, 0);
  height = std::max<std::int64_t>(height, 0);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // The side is checked before the area, so a 20000 x 10 picture is refused here even though its
  // 200000 pixels would fit.
  if (width > kMaxSkinSide || height > kMaxSkinSide)
    throw ESkinError(
        QCoreApplication::translate("kesto::SkinBudget", "%1 is %2, too large (a side may be at most %3 pixels)")
            .arg(QString::fromStdString(what), QString::fromStdString(size))
            .arg(kMaxSkinSide)
            .toStdString());
  // Both sides are at most 2^14 here: the product cannot overflow.
  if (width * height > Left()) {
    ++totalRefusals_;
    throw ESkinError(
        QCoreApplication::translate("kesto::SkinBudget", "%1 (%2) takes the skin beyond its limit of %3 pixels")
            .arg(QString::fromStdString(what), QString::fromStdString(size))
            .arg(kMaxSkinPixels)
            .toStdString());
  }
  used_ += width * height;
}

}  // namespace kesto
