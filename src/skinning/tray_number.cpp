#include "skinning/tray_number.h"

#include <algorithm>

#include "gfx/raster.h"
#include "skinning/rounding.h"
#include "skinning/tray_short_form.h"

namespace kesto {
namespace {

// Rows of the glyph cells.
constexpr int kTop = 3;
constexpr int kMiddle = 7;
constexpr int kBottom = 12;
constexpr int kDotRow = 13;

// The strokes of a digit; columns x..x+3 of its cell.
enum Stroke : unsigned {
  sTop = 1,
  sMiddle = 2,
  sBottom = 4,
  sLeftUpper = 8,
  sLeftLower = 16,
  sRightUpper = 32,
  sRightLower = 64,
};

constexpr unsigned kDigitStrokes[10] = {
    sTop | sBottom | sLeftUpper | sLeftLower | sRightUpper | sRightLower,            // 0
    0,                                                                               // 1: its own stroke
    sTop | sRightUpper | sMiddle | sLeftLower | sBottom,                             // 2
    sTop | sRightUpper | sMiddle | sRightLower | sBottom,                            // 3
    sLeftUpper | sMiddle | sRightUpper | sRightLower,                                // 4
    sTop | sLeftUpper | sMiddle | sRightLower | sBottom,                             // 5
    sTop | sLeftUpper | sLeftLower | sMiddle | sRightLower | sBottom,                // 6
    sTop | sRightUpper | sRightLower,                                                // 7
    sTop | sMiddle | sBottom | sLeftUpper | sLeftLower | sRightUpper | sRightLower,  // 8
    sTop | sLeftUpper | sMiddle | sRightUpper | sRightLower | sBottom,               // 9
};

// Inclusive pixel spans; anything outside the picture is dropped.
void Row(QImage& image, int y, int x0, int x1, TColor c) { gfx::FillRect(image, x0, y, x1 + 1, y + 1, c); }
void Column(QImage& image, int x, int y0, int y1, TColor c) { gfx::FillRect(image, x, y0, x + 1, y1 + 1, c); }

// The unit letters and the minus, in the digits' cell and strokes. M's
// peaks are the open notch in its top row.
bool DrawLetter(QImage& image, char letter, int x, TColor c) {
  switch (letter) {
    case '-': Row(image, kMiddle, x, x + 3, c); return true;
    case 'K':
      Column(image, x, kTop, kBottom, c);
      Column(image, x + 3, kTop, kTop + 1, c);
      Column(image, x + 2, kTop + 2, kMiddle - 1, c);
      gfx::SetPixel(image, x + 1, kMiddle, c);
      Column(image, x + 2, kMiddle + 1, kMiddle + 2, c);
      Column(image, x + 3, kMiddle + 3, kBottom, c);
      return true;
    case 'M':
      Column(image, x, kTop, kBottom, c);
      Column(image, x + 3, kTop, kBottom, c);
      Row(image, kTop + 1, x, x + 3, c);
      Row(image, kTop + 2, x, x + 3, c);
      return true;
    case 'G':
      Row(image, kTop, x, x + 3, c);
      Column(image, x, kTop, kBottom, c);
      Row(image, kBottom, x, x + 3, c);
      Column(image, x + 3, kMiddle, kBottom, c);
      gfx::SetPixel(image, x + 2, kMiddle, c);
      return true;
    case 'T':
      Row(image, kTop, x, x + 3, c);
      Column(image, x + 1, kTop, kBottom, c);
      return true;
    case 'P':
      Row(image, kTop, x, x + 3, c);
      Row(image, kMiddle, x, x + 3, c);
      Column(image, x, kTop, kBottom, c);
      Column(image, x + 3, kTop, kMiddle, c);
      return true;
    case 'E':
      Row(image, kTop, x, x + 3, c);
      Row(image, kMiddle, x, x + 2, c);
      Row(image, kBottom, x, x + 3, c);
      Column(image, x, kTop, kBottom, c);
      return true;
    default: return false;
  }
}

void DrawDigit(QImage& image, int digit, int x, TColor c) {
  if (digit == 1) {
    Column(image, x + 2, kTop, kBottom, c);
    return;
  }
  const unsigned s = kDigitStrokes[digit];
  if (s & sTop) Row(image, kTop, x, x + 3, c);
  if (s & sMiddle) Row(image, kMiddle, x, x + 3, c);
  if (s & sBottom) Row(image, kBottom, x, x + 3, c);
  if (s & sLeftUpper) Column(image, x, kTop, kMiddle, c);
  if (s & sLeftLower) Column(image, x, kMiddle, kBottom, c);
  if (s & sRightUpper) Column(image, x + 3, kTop, kMiddle, c);
  if (s & sRightLower) Column(image, x + 3, kMiddle, kBottom, c);
  if (digit == 9) gfx::SetPixel(image, x - 1, kBottom, c);
}

// Characters of a UTF-8 text (continuation bytes do not count).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !chars.empty()) {
      chars.back().push_back(c);
    } else {
      chars.emplace_back(1, c);
    }
  }
  return chars;
}

}  // namespace

std::optional<std::string> MakeTrayText(std::int32_t trayInfo, const TSkinValues& v) {
  const TMemory& m = v.Memory;
  // Megabytes too many for the icon are shown in a larger unit, rounded
  // from the exact figure rather than from the whole megabytes.
  auto megabytes = [](std::int64_t shown, double exact) {
    return shown <= 999 ? std::to_string(shown) : TrayShortForm(exact, 0, TrayScale::Mebibytes);
  };
  switch (trayInfo) {
    case 1: return TrayShortForm(v.Resources.SystemResources, TrayScale::Count);
    case 2: return TrayShortForm(v.Resources.UserResources, TrayScale::Count);
    case 3: return TrayShortForm(v.Resources.GDIResources, TrayScale::Count);
    case 4:  // not measured yet
      return v.Kernel.CPUUsage < 0 ? std::string("-") : TrayShortForm(v.Kernel.CPUUsage, TrayScale::Count);
    case 5:  // toward zero
      return megabytes(m.PhysicalFree / kMegabyte, static_cast<double>(m.PhysicalFree) / kMegabyte);
    case 6: return TrayShortForm(m.SwapUsage, TrayScale::Count);
    // Speeds with one decimal at most: "0.00" told nothing at a glance.
    case 7: return TrayShortForm(v.NetInSpeed, 1, TrayScale::KibPerSecond);
    case 8: return TrayShortForm(v.NetOutSpeed, 1, TrayScale::KibPerSecond);
    case 9: {  // to the nearest, ties to even
      const long double used = static_cast<long double>(m.PhysicalTotal - m.PhysicalFree) / kMegabyte;
      return megabytes(RoundHalfEven(used), static_cast<double>(used));
    }
    // "-" until a check has counted the mails, and again after one failed.
    case 10: return v.MailCount < 0 ? std::string("-") : TrayShortForm(v.MailCount, TrayScale::Count);
    default: return std::nullopt;
  }
}

std::string SensorTrayText(SensorKind kind, double value) {
  switch (kind) {
    // Load averages keep their two decimals while they fit ("0.52").
    case SensorKind::load1:
    case SensorKind::load5:
    case SensorKind::load15: return TrayShortForm(value, 2, TrayScale::Count);
    case SensorKind::diskRead:
    case SensorKind::diskWrite:
    case SensorKind::netIn:
    case SensorKind::netOut: return TrayShortForm(value, 1, TrayScale::KibPerSecond);
    case SensorKind::uptimeHours: return TrayShortForm(value, 1, TrayScale::Count);
    // Temperatures, shares, the frequency and counts: whole numbers.
    default: return TrayShortForm(value, 0, TrayScale::Count);
  }
}

void RenderTrayNumber(const std::string& text, TColor numColor, QImage& image) {
  gfx::Resize(image, kTrayIconSize, kTrayIconSize);
  gfx::FillRect(image, 0, 0, kTrayIconSize, kTrayIconSize, clFuchsia);
  const std::vector<std::string> chars = Characters(text);
  // A point takes no cell of its own; however many there are, one is discounted.
  std::int64_t n = std::int64_t(chars.size());
  if (text.find('.') != std::string::npos) --n;

  std::int64_t x = n == 2 ? 3 : n == 1 ? 6 : 0;
  const std::int64_t advance = n == 2 ? 7 : 5;
  for (const std::string& ch : chars) {
    // Past the right edge nothing more can be drawn.
    if (x >= kTrayIconSize + 4) break;
    if (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') {
      DrawDigit(image, ch[0] - '0', int(x), numColor);
    } else if (ch.size() != 1 || !DrawLetter(image, ch[0], int(x), numColor)) {
      // A point sits in the gap after the glyph before it, one column from
      // it; the next glyph keeps at least one column to the point. Anything
      // that is no glyph of the font is drawn as a point.
      gfx::SetPixel(image, int(x - advance + 5), kDotRow, numColor);
      x += std::max<std::int64_t>(0, 7 - advance);
      continue;
    }
    x += advance;
  }
}

QImage RenderTrayNumber(const std::string& text, TColor numColor) {
  QImage image;
  RenderTrayNumber(text, numColor, image);
  return image;
}

}  // namespace kesto
