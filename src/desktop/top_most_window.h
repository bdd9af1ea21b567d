#pragma once
// TTopMostWindow: keeps its window above all ordinary windows, or not.
// The change goes to the existing native window, so the window is neither
// re-created nor re-shown: no flash, no move, same id.
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

#include "desktop/window_stacking.h"

namespace kesto {

class TTopMostWindow : public QObject {
 public:
  using NotifyEvent = std::function<void(TTopMostWindow* sender)>;

  // Creates the owner's native window. Throws EComponentError when `owner`
  // is not a top-level window.
  explicit TTopMostWindow(QWidget* owner, std::shared_ptr<WindowStacking> stacking = MakeWindowStacking());

  bool AlwaysOnTop() const { return alwaysOnTop_; }
  // Does nothing when the value does not change; otherwise OnBeforeChange,
  // store, UpdateZOrder, OnAfterChange.
  void SetAlwaysOnTop(bool on);
  virtual void UpdateZOrder();

  NotifyEvent OnBeforeChange, OnAfterChange;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* owner_;
  std::shared_ptr<WindowStacking> stacking_;
  bool alwaysOnTop_ = false;
};

}  // namespace kesto
