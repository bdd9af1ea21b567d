#pragma once
// TLightLabel: a text label that lights up when the pointer is over it,
// changes again while a mouse button is down on it, and on a click opens a
// web address, a mail address, a file or its own text through the desktop.
#include <QFont>
#include <QLabel>

#include <functional>
#include <string>

#include "gfx/color.h"

namespace kesto {

enum class TJumpType { jtNone, jtCust, jtHome, jtMail, jtFile, jtCaption };

// A font with its colour, as the label shows it.
struct TLabelFont {
  QFont font;
  TColor color = clBlack;
};

class TLightLabel : public QLabel {
 public:
  explicit TLightLabel(QWidget* parent = nullptr);

  TColor LightColor = clBtnFace;
  bool LightEnabled = true;
  bool DefaultEnabled = true;
  TColor ClickColor = clBtnFace;
  bool ClickEnabled = true;
  TJumpType JumpType = TJumpType::jtCust;
  std::string JumpTo;
  std::function<void(TLightLabel&)> OnMouseEnter;
  std::function<void(TLightLabel&)> OnMouseLeave;
  std::function<void(TLightLabel&)> OnClick;

  const TLabelFont& LightFont() const { return lightFont_; }
  void SetLightFont(const TLabelFont& font) { lightFont_ = font; }
  const TLabelFont& ClickFont() const { return clickFont_; }
  void SetClickFont(const TLabelFont& font) { clickFont_ = font; }
  const TLabelFont& DefaultFont() const { return defaultFont_; }
  void SetDefaultFont(const TLabelFont& font);
  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor color);

  // What the label shows now.
  TColor ShownColor() const { return shownColor_; }
  const TLabelFont& ShownFont() const { return shownFont_; }

  // Opens the target of the jump type, then raises OnClick.
  void Click();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Show(TColor color, const TLabelFont& font);
  void Jump();

  TLabelFont lightFont_;
  TLabelFont clickFont_;
  TLabelFont defaultFont_;
  TColor defaultColor_ = clBtnFace;
  TColor shownColor_ = clBtnFace;
  TLabelFont shownFont_;
  bool inside_ = false;
  bool pressed_ = false;
};

}  // namespace kesto
