#pragma once
// LayerShellWindow: the gadget window as a layer surface of the desktop
// (zwlr_layer_shell_v1) on the program's own Wayland connection. Qt keeps
// the window as a widget it never shows itself: it paints it into its
// backing store as always, and this class copies the changed pixels into
// shared-memory buffers with the skin's cut-out made transparent, places
// the surface by margins from the top-left corner of the output under the
// window's position, puts it in the top layer (always on top) or the bottom
// one (under the windows, like a desktop widget), and turns the pointer's
// events on the surface into Qt's mouse events for the widgets.
//
// Menus, dialogs and tooltips stay with Qt's platform (XWayland where there
// is one): they are windows of their own, placed in the desktop's
// coordinates, which are also the window's. Compositors draw XWayland's
// windows beneath the top layer (sway 1.7 even its menus and tooltips), so
// that the gadget would hide a menu opened on it or its own settings.
// Wherever one of the program's menus or tooltips lies over the window, the
// window is cut away (transparent and taking no input) and the menu shows
// through, on every compositor alike; while one of its dialogs is open, the
// window waits in the bottom layer.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/wayland/shm_buffer.h"
#include "desktop/wayland/synthetic_pointer.h"
#include "desktop/wayland/wayland_display.h"
#include "desktop/window_stacking.h"
#include "gfx/window_presenter.h"

struct wl_callback;
struct wl_cursor_theme;
struct wl_pointer;
struct zwp_relative_pointer_v1;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace kesto::wayland {

class LayerShellWindow final : public QObject, public WindowStacking, public WindowPresenter {
 public:
  explicit LayerShellWindow(std::unique_ptr<WaylandDisplay> display);
  ~LayerShellWindow() override;

  // WindowStacking
  void Host(QWidget& window) override;
  void SetAlwaysOnTop(QWidget& window, bool on) override;
  void MarkSkipTaskbar(QWidget&, bool) override {}  // a layer is in no taskbar
  void RequestSkipTaskbar(QWidget&, bool) override {}
  void Flush() override;
  void Raise(QWidget& window) override;
  std::optional<std::vector<MonitorArea>> Monitors() const override;

  // WindowPresenter
  void Present(const QRegion& region) override;

  // For the tests: whether the surface is on show, and where.
  bool Mapped() const { return configured_; }
  QPoint Margins() const { return margins_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend struct LayerEvents;
  friend struct PointerEvents;

  void Map();
  void Unmap();
  void Remap();
  void Moved();
  void Resized();
  void Configured(std::uint32_t serial, QSize size);
  void Closed();
  void ApplyKeyboard();
  void ApplyInputRegion();
  // The window's shape less the pop-ups over it; nothing for the whole window.
  std::optional<QRegion> Shape() const;
  void UpdateHoles();
  enum class OwnWindow { None, PopUp, Dialog };
  static OwnWindow OwnWindowKind(const QWidget& widget);
  bool InTopLayer() const;
  void ApplyLayer();
  // Copies what changed into a free buffer and shows it.
  void PresentPending();
  const QImage* Frame();
  ShmBuffer* FreeBuffer();
  void Commit();
  // The position the compositor applies once it has the requests sent so
  // far, learnt when it answers the sync sent after them.
  void ConfirmPosition();
  void DragEnded();
  void OutputsChanged();
  void SeatChanged();
  void SetCursor(std::uint32_t serial);
  void ReleasePointer();
  // Hands the pointer's position of the frame just ended to the widgets.
  void DeliverMotion();
  QPointF Global(QPointF local) const { return QPointF(effective_) + local; }

  std::unique_ptr<WaylandDisplay> display_;
  QPointer<QWidget> window_;
  std::unique_ptr<SyntheticPointer> pointer_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  std::uint32_t outputGlobal_ = 0;  // the output the surface is on
  QRect outputArea_;
  bool configured_ = false;
  QSize size_;        // the surface's size as configured
  QPoint margins_;    // from the output's top-left
  QPoint position_;   // the window's top-left in the desktop, as last asked
  QPoint effective_;  // the same, as the compositor applies it to the pointer
  std::deque<std::pair<wl_callback*, QPoint>> confirmations_;
  bool onTop_ = true;        // "always on top"
  bool dialogOpen_ = false;  // a dialog of the program's is on show
  bool layerTop_ = true;     // the layer the surface is in
  bool keyboard_ = false;    // interactive while a dialog of the program is open
  bool placing_ = false;     // the window is being moved by this class
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  QRegion pending_;
  QTimer presentTimer_;           // shows the pending changes once the event at hand is handled
  std::optional<QRegion> shape_;  // as last shown
  QRegion holes_;                 // where the program's other windows lie over it, in its coordinates
  bool holesQueued_ = false;
  std::uint8_t alpha_ = 255;
  QImage scratch_;  // the window painted here when Qt's store has no picture of it
  wl_pointer* wlPointer_ = nullptr;
  zwp_relative_pointer_v1* relative_ = nullptr;
  QPointF rawLocal_;  // the position the compositor reported last
  bool motionPending_ = false;
  QPointF lastGlobal_;  // where the pointer was last seen in the desktop
  QPointF dragGlobal_;  // the same while a button is held, from the deltas
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  QPoint cursorHotspot_;
};

// Makes the window when the compositor offers the layer shell; null
// otherwise.
std::shared_ptr<WindowStacking> MakeLayerShellWindow(std::unique_ptr<WaylandDisplay> display);

}  // namespace kesto::wayland
