#pragma once
// TBtnImage: a picture button with normal, hover and pressed pictures. On the
// release of any mouse button it hands its Action on; the command dispatcher
// decides what the words mean.
#include <QImage>

#include <functional>
#include <string>

#include "skinning/picture_control.h"

namespace kesto {

class TBtnImage : public TPictureControl {
 public:
  using ActionHandler = std::function<void(TBtnImage& sender, const std::string& action)>;

  explicit TBtnImage(QWidget* parent = nullptr);

  // Null pictures stand for "none".
  QImage DownPicture;
  QImage OverPicture;
  QImage UpPicture;
  // The command text as the skin wrote it. It is handed on unchanged: a
  // command line keeps its letter case; only the action words are compared
  // without it.
  std::string Action;
  ActionHandler OnAction;

  // Shows the up picture; used once the pictures are loaded.
  void ShowUp();

  // The reactions to the pointer and the mouse buttons.
  void PointerEntered();
  void PointerLeft();
  void MouseDown(Qt::MouseButton button);
  void MouseUp(Qt::MouseButton button);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace kesto
