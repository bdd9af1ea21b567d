#pragma once
// WindowPresenter: shows a window's pixels where Qt's platform window is not
// the one on screen (a Wayland layer surface of the program's own
// connection). Code that paints straight into a window's QBackingStore hands
// it the changed region instead of flushing the store to Qt, which would
// send the pixels to a window nobody sees.
#include <QRegion>

class QObject;

namespace kesto {

class WindowPresenter {
 public:
  WindowPresenter() = default;
  virtual ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // The pixels of `region` (window coordinates) in the window's backing
  // store are new.
  virtual void Present(const QRegion& region) = 0;

  // The presenter of `window`, or null when Qt shows it itself.
  static WindowPresenter* Of(const QObject* window);

 protected:
  // Becomes the presenter of `window` (a top-level widget) until destroyed.
  void PresentFor(const QObject* window);
};

}  // namespace kesto
