#include "skinning/progress_bar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "gfx/raster.h"
#include "skinning/rounding.h"

namespace kesto {
namespace {

// (a * b) / c rounded to the nearest integer, halves away from zero.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t n = a * b;
  const std::int64_t q = n / c;
  const std::int64_t r = n % c;
  if (2 * std::llabs(r) >= std::llabs(c)) return q + (((n < 0) != (c < 0)) ? -1 : 1);
  return q;
}

}  // namespace

TColor GradientColor(TColor a, TColor b, std::int32_t index, std::int32_t count) {
  if (index < 1 || index > count) {
    throw ERangeError("ColorIndex can't be less than 1 or greater than " + std::to_string(count));
  }
  const TColor ca = ColorToRGB(a);
  const TColor cb = ColorToRGB(b);
  // A one-pixel gradient has no span to divide: it is the start colour.
  if (count == 1) return ca;
  auto channel = [&](std::uint8_t from, std::uint8_t to) {
    const std::int64_t v = from + MulDiv(index - 1, std::int64_t(to) - from, count - 1);
    return std::uint8_t(std::clamp<std::int64_t>(v, 0, 255));
  };
  return RGBColor(channel(RedOf(ca), RedOf(cb)), channel(GreenOf(ca), GreenOf(cb)), channel(BlueOf(ca), BlueOf(cb)));
}

TALProgressBar::TALProgressBar(QWidget* parent) : TPictureControl(parent) {
  resize(200, 20);
  Paint(true);
}

void TALProgressBar::SetMin(std::int32_t v) {
  min_ = v;
  Paint(true);
}
void TALProgressBar::SetMax(std::int32_t v) {
  max_ = v;
  Paint(true);
}
void TALProgressBar::SetDirection(TProgressDirection d) {
  direction_ = d;
  Paint(true);
}
void TALProgressBar::SetBarColorStyle(TBarColorStyle s) {
  barColorStyle_ = s;
  Paint(true);
}
void TALProgressBar::SetBarColor1(TColor c) {
  barColor1_ = c;
  Paint(true);
}
void TALProgressBar::SetBarColor2(TColor c) {
  barColor2_ = c;
  Paint(true);
}
void TALProgressBar::SetBarColor3(TColor c) {
  barColor3_ = c;
  Paint(true);
}
void TALProgressBar::SetBorderColor1(TColor c) {
  borderColor1_ = c;
  Paint(true);
}
void TALProgressBar::SetBorderColor2(TColor c) {
  borderColor2_ = c;
  Paint(true);
}
void TALProgressBar::SetShowPosText(bool on) {
  showPosText_ = on;
  Paint(true);
}
void TALProgressBar::SetPosTextPrefix(const std::string& t) {
  posTextPrefix_ = t;
  Paint(true);
}
void TALProgressBar::SetPosTextSuffix(const std::string& t) {
  posTextSuffix_ = t;
  Paint(true);
}
void TALProgressBar::SetPercentage(bool on) {
  percentage_ = on;
  Paint(true);
}
// These only invalidate on the platform; the paint that follows rebuilds.
void TALProgressBar::SetBackgroundColor(TColor c) {
  backgroundColor_ = c;
  Paint(true);
}
void TALProgressBar::SetShowBorder(bool on) {
  showBorder_ = on;
  Paint(true);
}
void TALProgressBar::SetTransParent(bool on) {
  SetTransparent(on);
  Paint(true);
}
void TALProgressBar::SetTransParentColor(TColor c) {
  SetTransparentColor(c);
  Paint(true);
}

void TALProgressBar::SetBarBitmap(const QImage& bitmap) {
  barBitmap_ = bitmap.isNull() ? QImage() : bitmap.convertToFormat(QImage::Format_RGB32);
  Paint(true);
}

void TALProgressBar::SetPosition(std::int32_t v) {
  if (v == position_ || v > max_ || v < min_) return;
  // A gauge shows its position only as a length in pixels: when that stays,
  // so does every pixel, and nothing is drawn or repainted.
  const bool samePicture = !showPosText_ && Picture().size() == size() && FilledLength(v) == FilledLength(position_);
  position_ = v;
  if (samePicture) return;
  Paint(false);
}

bool TALProgressBar::Horizontal() const {
  return direction_ == TProgressDirection::pdLeftToRight || direction_ == TProgressDirection::pdRightToLeft;
}

void TALProgressBar::resizeEvent(QResizeEvent* event) {
  TPictureControl::resizeEvent(event);
  Paint(true);
}

void TALProgressBar::showEvent(QShowEvent* event) {
  TPictureControl::showEvent(event);
  if (showPosText_) Paint(false);
}

void TALProgressBar::changeEvent(QEvent* event) {
  TPictureControl::changeEvent(event);
  if (event->type() == QEvent::FontChange) Paint(true);
}

void TALProgressBar::Paint(bool rebuild) {
  const int w = width();
  const int h = height();
  gfx::Resize(work_, w, h);
  // The work picture always starts defined; the bar covers it in any case.
  work_.fill(ToQRgb(Transparent() ? TransparentColor() : backgroundColor_));
  DrawBar(rebuild);
  if (showBorder_) DrawBorder();
  // The text needs the fonts, and loading the font database costs more than
  // all the rest of the start-up: a gauge not on show (every gauge while a
  // skin is being built) leaves it out until it is shown.
  if (showPosText_ && isVisible()) DrawPosText();
  // Most new positions fill the same number of pixels as the last one: the
  // window is then not asked to repaint the gauge and what lies under it.
  if (work_ == Picture()) return;
  SetPicture(work_);
}

void TALProgressBar::DrawBar(bool rebuild) {
  const int w = width();
  const int h = height();
  // A cache of another size (the gauge was resized) cannot be reused.
  if (cache_.width() != w || cache_.height() != h) rebuild = true;

  if (!barBitmap_.isNull() && barBitmap_.width() > 0 && barBitmap_.height() > 0) {
    if (rebuild) {
      gfx::Resize(cache_, w, h);
      gfx::Tile(cache_, barBitmap_);
    }
    gfx::Draw(work_, 0, 0, cache_);
  } else if (barColorStyle_ == TBarColorStyle::cs1Color) {
    gfx::FillRect(work_, 0, 0, w, h, barColor1_);
  } else {
    if (rebuild) {
      gfx::Resize(cache_, w, h);
      BuildGradient();
    }
    gfx::Draw(work_, 0, 0, cache_);
  }

  const int x0 = showBorder_ ? 1 : 0;
  const int y0 = x0;
  const int x1 = showBorder_ ? w - 1 : w;
  const int y1 = showBorder_ ? h - 1 : h;

  const std::int64_t length = (Horizontal() ? w : h) - (showBorder_ ? 2 : 0);
  const std::int64_t e = std::clamp<std::int64_t>(length - FilledLength(position_), -(1 << 30), 1 << 30);
  const int empty = int(e);
  switch (direction_) {
    case TProgressDirection::pdLeftToRight: gfx::FillRect(work_, x1 - empty, y0, x1, y1, backgroundColor_); break;
    case TProgressDirection::pdRightToLeft: gfx::FillRect(work_, x0, y0, x0 + empty, y1, backgroundColor_); break;
    case TProgressDirection::pdTopToBottom: gfx::FillRect(work_, x0, y1 - empty, x1, y1, backgroundColor_); break;
    case TProgressDirection::pdBottomToTop: gfx::FillRect(work_, x0, y0, x1, y0 + empty, backgroundColor_); break;
  }
}

std::int64_t TALProgressBar::FilledLength(std::int32_t position) const {
  const std::int64_t length = (Horizontal() ? width() : height()) - (showBorder_ ? 2 : 0);
  if (!(min_ < position && max_ != min_)) return 0;
  // (position - Min) / |Max - Min| * length, rounded from the exact ratio.
  const std::int64_t span = std::abs(std::int64_t(max_) - min_);
  return RoundRatioHalfEven(ExactInt(std::int64_t(position) - min_) * length, span);
}

void TALProgressBar::BuildGradient() {
  const bool horizontal = Horizontal();
  const std::int32_t full = horizontal ? cache_.width() : cache_.height();
  const bool three = barColorStyle_ == TBarColorStyle::cs3Colors;
  const std::int32_t n = three ? full / 2 : full;
  const bool forward =
      direction_ == TProgressDirection::pdLeftToRight || direction_ == TProgressDirection::pdTopToBottom;

  // A horizontal gradient is drawn into the first row only, which is then
  // copied down: one fill per pixel column would cost a call per pixel.
  auto paintLine = [&](std::int32_t i, TColor color) {  // line i (1-based) of the length
    if (horizontal) {
      gfx::FillRect(cache_, i - 1, 0, i, std::min(cache_.height(), 1), color);
    } else {
      gfx::FillRect(cache_, 0, i - 1, cache_.width(), i, color);
    }
  };

  TColor a = barColor1_, b = barColor2_;
  if (!forward) {
    a = three ? barColor3_ : barColor2_;
    b = three ? barColor2_ : barColor1_;
  }
  for (std::int32_t i = 1; i <= n; ++i) paintLine(i, GradientColor(a, b, i, n));
  if (three) {
    const TColor c = forward ? barColor3_ : barColor1_;
    for (std::int32_t i = n + 1; i <= full; ++i) paintLine(i, GradientColor(barColor2_, c, i - n, full - n));
  }
  if (horizontal) {
    for (int y = 1; y < cache_.height(); ++y) gfx::CopyRect(cache_, 0, y, cache_, 0, 0, cache_.width(), 1);
  }
}

void TALProgressBar::DrawBorder() {
  const int w = width();
  const int h = height();
  gfx::Pen pen(work_, borderColor1_);
  pen.MoveTo(w - 1, 0);
  pen.LineTo(0, 0);
  pen.LineTo(0, h);
  pen.SetColor(borderColor2_);
  pen.MoveTo(1, h - 1);
  pen.LineTo(w - 1, h - 1);
  pen.LineTo(w - 1, 0);
}

std::string TALProgressBar::PosText() const {
  std::int64_t number = position_;
  if (percentage_) {
    // A gauge without a maximum has no share to show.
    // Position / Max * 100, rounded from the exact ratio.
    number = max_ == 0 ? 0 : RoundRatioHalfEven(ExactInt(position_) * 100, max_);
  }
  return posTextPrefix_ + std::to_string(number) + posTextSuffix_;
}

void TALProgressBar::DrawPosText() {
  if (work_.isNull()) return;
  const QString text = QString::fromStdString(PosText());
  QFont f = font();
  // Smoothed edges would blend into the key colour and leave fringes.
  f.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(f);
  const int x = width() / 2 - metrics.horizontalAdvance(text) / 2;
  const int y = height() / 2 - metrics.height() / 2;
  QPainter painter(&work_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(f);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(x, y + metrics.ascent(), text);
}

}  // namespace kesto
