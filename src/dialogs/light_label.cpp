/*
 * A label with three looks (default, lit while the pointer is over it, pressed), each a background
 * colour and a TLabelFont that Show records and applies through the palette and font. The enter
 * and leave events choose the lit or default look, as LightEnabled and DefaultEnabled allow. A
 * press chooses the click look. A release chooses by where the pointer is, and it calls Click only
 * when the left button went down and came up on the label. Click first runs Jump, which opens a
 * target through the desktop according to JumpType, and then raises OnClick.
 */
#include "dialogs/light_label.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace kesto {
namespace {

constexpr TColor kBlue = RGBColor(0, 0, 255);
constexpr TColor kRed = RGBColor(255, 0, 0);

// Bold, italic and strike-out are cleared, so the starting looks differ only in colour and
// underline, whatever the widget's own font carries.
TLabelFont Styled(QFont font, TColor color, bool underline) {
  font.setBold(false);
  font.setItalic(false);
  font.setStrikeOut(false);
  font.setUnderline(underline);
  return {font, color};
}

// The button face is the dialog's own background here, whatever the
// desktop's colour scheme; other colours are taken as they are.
QColor ScreenColor(TColor color, const QWidget& widget) {
  // clBtnFace becomes the owner's Window palette colour, so a background of clBtnFace blends with
  // the dialog under any colour scheme.
  if (color == clBtnFace) return widget.palette().color(QPalette::Window);
  return QColor::fromRgb(ToQRgb(color));
}

void OpenTarget(const std::string& target) {
  // The result is not checked: an address the desktop cannot open does nothing.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(target), QUrl::TolerantMode));
}

}  // namespace

TLightLabel::TLightLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  // Without auto-fill, the Window colour that Show puts in the palette would not be painted behind
  // the text.
  setAutoFillBackground(true);
  // The lit look starts blue and underlined, the default look blue and plain, and the click look
  // red and plain, all built from the label's own font.
  lightFont_ = Styled(font(), kBlue, true);
  defaultFont_ = Styled(font(), kBlue, false);
  clickFont_ = Styled(font(), kRed, false);
  Show(defaultColor_, defaultFont_);
}

void TLightLabel::SetDefaultFont(const TLabelFont& font) {
  defaultFont_ = font;
  // The font is applied at once only with DefaultEnabled. The colour shown now is kept, and only
  // the font changes.
  if (DefaultEnabled) Show(shownColor_, defaultFont_);
}

void TLightLabel::SetDefaultColor(TColor color) {
  defaultColor_ = color;
  if (DefaultEnabled) Show(defaultColor_, shownFont_);
}

void TLightLabel::Show(TColor color, const TLabelFont& font) {
  shownColor_ = color;
  shownFont_ = font;
  QPalette colors = palette();
  // Colours are resolved against the parent, so clBtnFace follows the dialog's background. A label
  // without a parent uses its own palette.
  const QWidget& owner = parentWidget() != nullptr ? *parentWidget() : *this;
  colors.setColor(QPalette::Window, ScreenColor(color, owner));
  colors.setColor(QPalette::WindowText, ScreenColor(font.color, owner));
  setPalette(colors);
  setFont(font.font);
}

void TLightLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  inside_ = true;
  if (LightEnabled) Show(LightColor, lightFont_);
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TLightLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  inside_ = false;
  if (DefaultEnabled) Show(defaultColor_, defaultFont_);
  if (OnMouseLeave) OnMouseLeave(*this);
}

void TLightLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) pressed_ = true;
  // Only the left button marks a press for the click, but any button shows the click look.
  if (ClickEnabled) Show(ClickColor, clickFont_);
}

void TLightLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // The pointer may have left while the button was down (the label keeps
  // the mouse); where it is now decides the look and whether it clicked.
  const bool over = rect().contains(event->position().toPoint());
  inside_ = over;
  if (over)
    Show(LightColor, lightFont_);
  else
    Show(defaultColor_, defaultFont_);
  // For example, a left press, a drag off the label and a release outside show the default look
  // and give no click. A release of another button does not clear pressed_.
  const bool clicked = pressed_ && over && event->button() == Qt::LeftButton;
  if (event->button() == Qt::LeftButton) pressed_ = false;
  if (clicked) Click();
}

void TLightLabel::Click() {
  Jump();
  if (OnClick) OnClick(*this);
}

void TLightLabel::Jump() {
  if (!JumpTo.empty()) {
    switch (JumpType) {
      case TJumpType::jtCust:
      case TJumpType::jtHome: OpenTarget(JumpTo); break;
      case TJumpType::jtMail: OpenTarget("mailto:" + JumpTo); break;
      case TJumpType::jtFile: OpenTarget("file:///" + JumpTo); break;
      case TJumpType::jtNone:
      case TJumpType::jtCaption: break;
    }
  }
  // jtCaption ignores JumpTo and opens the label's own text. An empty caption opens nothing.
  const std::string caption = text().toStdString();
  if (JumpType == TJumpType::jtCaption && !caption.empty()) OpenTarget(caption);
}

}  // namespace kesto
