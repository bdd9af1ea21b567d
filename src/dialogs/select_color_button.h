#pragma once
// TSelectColorButton: a button that shows a colour and, when clicked, lets
// the user choose another one in the colour dialog.
#include <QColorDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "gfx/color.h"

namespace kesto {

// Asks the user for a colour, starting from `initial`; nullopt when the
// dialog was cancelled. Tests answer in place of the real dialog.
using ColorChooser =
    std::function<std::optional<TColor>(TColor initial, QColorDialog::ColorDialogOptions options, QWidget* parent)>;

// The desktop's colour dialog.
std::optional<TColor> ChooseColorWithDialog(TColor initial, QColorDialog::ColorDialogOptions options, QWidget* parent);

class TSelectColorButton : public QWidget {
 public:
  explicit TSelectColorButton(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  QColorDialog::ColorDialogOptions Options;
  // Raised after the colour dialog has closed, whatever the answer.
  std::function<void(TSelectColorButton&)> OnClick;
  ColorChooser ChooseColor = ChooseColorWithDialog;

  bool Pressed() const { return pressed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Press();
  void CheckPointer();
  bool PointerInside(QPoint local) const;

  TColor color_ = RGBColor(255, 255, 0);
  bool pressed_ = false;
  QTimer pointerTimer_;
};

}  // namespace kesto
