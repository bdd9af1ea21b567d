#include "skinning/btn_image.h"

#include <QMouseEvent>

namespace kesto {

TBtnImage::TBtnImage(QWidget* parent) : TPictureControl(parent) {
  SetTransparent(true);
  setMouseTracking(true);
}

void TBtnImage::ShowUp() { SetPicture(UpPicture); }

void TBtnImage::PointerEntered() {
  if (!OverPicture.isNull()) SetPicture(OverPicture);
}

void TBtnImage::PointerLeft() { SetPicture(UpPicture); }

void TBtnImage::MouseDown(Qt::MouseButton button) {
  if (button == Qt::LeftButton && !DownPicture.isNull()) SetPicture(DownPicture);
}

void TBtnImage::MouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) SetPicture(!OverPicture.isNull() ? OverPicture : UpPicture);
  if (OnAction) OnAction(*this, Action);
}

void TBtnImage::enterEvent(QEnterEvent* event) {
  TPictureControl::enterEvent(event);
  PointerEntered();
}

void TBtnImage::leaveEvent(QEvent* event) {
  TPictureControl::leaveEvent(event);
  PointerLeft();
}

// A button takes its mouse events itself: it neither drags the window nor
// opens the window's menu.
void TBtnImage::mousePressEvent(QMouseEvent* event) {
  event->accept();
  MouseDown(event->button());
}

void TBtnImage::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  MouseUp(event->button());
}

void TBtnImage::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press like any other.
  event->accept();
  MouseDown(event->button());
}

}  // namespace kesto
