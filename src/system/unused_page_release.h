#pragma once
// When the gadget gives back the memory it touched only to start, or to show
// a menu or a dialog: once the start has settled, and again a while after a
// window was closed. Until then those pages stay counted as its own; after
// it, what the gadget uses while it only refreshes is mapped again at once.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace kesto {

class UnusedPageRelease final : public QObject {
 public:
  // `release` runs `afterStart` after Start(), and `afterWindow` after the
  // last of a run of top-level windows (menus, dialogs, message boxes) was
  // hidden, though never earlier than it was due already.
  UnusedPageRelease(std::function<void()> release, std::chrono::milliseconds afterStart,
                    std::chrono::milliseconds afterWindow);
  UnusedPageRelease(const UnusedPageRelease&) = delete;
  UnusedPageRelease& operator=(const UnusedPageRelease&) = delete;

  // Call once the application object exists.
  void Start();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> release_;
  std::chrono::milliseconds afterStart_;
  std::chrono::milliseconds afterWindow_;
  QTimer timer_;
};

}  // namespace kesto
