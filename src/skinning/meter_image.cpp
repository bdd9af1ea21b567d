#include "skinning/meter_image.h"

#include <bit>
#include <cstdint>

namespace kesto {

TMeterImage::TMeterImage(QWidget* parent) : TPictureControl(parent) {
  // Hidden until its first successful draw.
  hide();
  SetTransparent(true);
}

const std::string& TMeterImage::FormatValue(double value, const TFormatSettings& settings) const {
  // Compared bit for bit, so that a NaN, which never equals itself, is
  // remembered too, and -0 is told from 0.
  const bool same =
      formatted_ && std::bit_cast<std::uint64_t>(formatted_->value) == std::bit_cast<std::uint64_t>(value) &&
      formatted_->settings.DecimalSeparator == settings.DecimalSeparator &&
      formatted_->settings.ThousandSeparator == settings.ThousandSeparator && formatted_->format == NumberFormat;
  if (!same) formatted_ = TFormatted{value, settings, NumberFormat, FormatFloat(NumberFormat, value, settings)};
  return formatted_->text;
}

}  // namespace kesto
