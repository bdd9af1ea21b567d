#include "dialogs/select_color_button.h"

#include <qdrawutil.h>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace kesto {

std::optional<TColor> ChooseColorWithDialog(TColor initial, QColorDialog::ColorDialogOptions options, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(QColor::fromRgb(ToQRgb(initial)), parent, QString(), options);
  if (!chosen.isValid()) return std::nullopt;
  return RGBColor(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
}

TSelectColorButton::TSelectColorButton(QWidget* parent) : QWidget(parent) {
  resize(90, 25);
  setFocusPolicy(Qt::StrongFocus);
  // While pressed, the pointer is watched: leaving the button lets the press go.
  pointerTimer_.setInterval(100);
  QObject::connect(&pointerTimer_, &QTimer::timeout, this, [this] { CheckPointer(); });
}

void TSelectColorButton::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void TSelectColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawWinButton(&painter, rect(), palette(), pressed_);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.setBrush(QColor::fromRgb(ToQRgb(color_)));
  // The swatch spans (5, 5) to (width - 5, height - 5), its outline included.
  painter.drawRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)));
}

void TSelectColorButton::Press() {
  pressed_ = true;
  update();
  pointerTimer_.start();
}

void TSelectColorButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Press();
}

void TSelectColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Press();
}

bool TSelectColorButton::PointerInside(QPoint local) const {
  return local.x() >= 0 && local.y() >= 0 && local.x() <= width() && local.y() <= height();
}

void TSelectColorButton::CheckPointer() {
  if (PointerInside(mapFromGlobal(QCursor::pos()))) return;
  pressed_ = false;
  update();
  pointerTimer_.stop();
}

void TSelectColorButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pointerTimer_.stop();
  // A release outside the button lets the press go even when the pointer
  // left it too quickly for the pointer check to notice.
  if (pressed_ && !PointerInside(event->position().toPoint())) pressed_ = false;
  if (!pressed_) {
    update();
    return;
  }
  if (ChooseColor) {
    if (const std::optional<TColor> chosen = ChooseColor(color_, Options, this)) SetColor(*chosen);
  }
  pressed_ = false;
  update();
  if (OnClick) OnClick(*this);
}

}  // namespace kesto
