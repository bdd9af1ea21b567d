#pragma once
// TALProgressBar: a bar gauge. A bar picture (a bitmap, or a colour gradient
// when there is no bitmap) is covered with the background colour beyond the
// current position, in one of four directions, with an optional sunken
// border and an optional position text.
#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "skinning/picture_control.h"

namespace kesto {

enum class TProgressDirection { pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom };
enum class TBarColorStyle { cs1Color, cs2Colors, cs3Colors };

// A gradient index outside 1..count.
class ERangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The colour of pixel `index` (1..count) of a gradient of `count` pixels from
// `a` to `b`. A gradient of one pixel is `a`. Throws ERangeError otherwise.
TColor GradientColor(TColor a, TColor b, std::int32_t index, std::int32_t count);

class TALProgressBar : public TPictureControl {
 public:
  explicit TALProgressBar(QWidget* parent = nullptr);

  std::int32_t Min() const { return min_; }
  void SetMin(std::int32_t v);
  std::int32_t Max() const { return max_; }
  void SetMax(std::int32_t v);
  std::int32_t Position() const { return position_; }
  // Ignores a value equal to the current one or outside Min..Max; otherwise
  // paints at once, reusing the cached bar picture.
  void SetPosition(std::int32_t v);
  TProgressDirection Direction() const { return direction_; }
  void SetDirection(TProgressDirection d);
  const QImage& BarBitmap() const { return barBitmap_; }
  void SetBarBitmap(const QImage& bitmap);
  TBarColorStyle BarColorStyle() const { return barColorStyle_; }
  void SetBarColorStyle(TBarColorStyle s);
  TColor BarColor1() const { return barColor1_; }
  void SetBarColor1(TColor c);
  TColor BarColor2() const { return barColor2_; }
  void SetBarColor2(TColor c);
  TColor BarColor3() const { return barColor3_; }
  void SetBarColor3(TColor c);
  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor c);
  bool ShowBorder() const { return showBorder_; }
  void SetShowBorder(bool on);
  TColor BorderColor1() const { return borderColor1_; }
  void SetBorderColor1(TColor c);
  TColor BorderColor2() const { return borderColor2_; }
  void SetBorderColor2(TColor c);
  bool ShowPosText() const { return showPosText_; }
  void SetShowPosText(bool on);
  const std::string& PosTextPrefix() const { return posTextPrefix_; }
  void SetPosTextPrefix(const std::string& text);
  const std::string& PosTextSuffix() const { return posTextSuffix_; }
  void SetPosTextSuffix(const std::string& text);
  bool Percentage() const { return percentage_; }
  void SetPercentage(bool on);
  bool TransParent() const { return Transparent(); }
  void SetTransParent(bool on);
  TColor TransParentColor() const { return TransparentColor(); }
  void SetTransParentColor(TColor c);

  // The text DrawPosText writes: prefix, number, suffix. With Percentage the
  // number is the position as a share of Max (0 when Max is 0).
  std::string PosText() const;

  // Composes the gauge and shows it; `rebuild` renews the cached bar picture.
  void Paint(bool rebuild = true);
  const QImage& WorkBitmap() const { return work_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void DrawBar(bool rebuild);
  void BuildGradient();
  void DrawBorder();
  void DrawPosText();
  bool Horizontal() const;
  // Pixels of the bar that `position` fills.
  std::int64_t FilledLength(std::int32_t position) const;

  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t position_ = 0;
  TProgressDirection direction_ = TProgressDirection::pdLeftToRight;
  QImage barBitmap_;
  TBarColorStyle barColorStyle_ = TBarColorStyle::cs3Colors;
  TColor barColor1_ = RGBColor(0, 128, 0);
  TColor barColor2_ = RGBColor(255, 255, 0);
  TColor barColor3_ = RGBColor(255, 0, 0);
  TColor backgroundColor_ = clBtnFace;
  bool showBorder_ = true;
  TColor borderColor1_ = clBtnShadow;
  TColor borderColor2_ = clBtnHighlight;
  bool showPosText_ = true;
  std::string posTextPrefix_;
  std::string posTextSuffix_;
  bool percentage_ = false;

  QImage work_;
  QImage cache_;
};

}  // namespace kesto
