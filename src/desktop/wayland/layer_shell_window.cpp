#include "desktop/wayland/layer_shell_window.h"

#include <linux/input-event-codes.h>
#include <wayland-cursor.h>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include "desktop/desktop_log.h"
#include "desktop/wayland/layer_placement.h"
#include "desktop/wayland/protocols.h"
#include "desktop/wayland/surface_pixels.h"

namespace kesto::wayland {

struct LayerEvents {
  static void Configure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                        std::uint32_t height) {
    static_cast<LayerShellWindow*>(data)->Configured(serial, QSize(static_cast<int>(width), static_cast<int>(height)));
  }
  static void Closed(void* data, zwlr_layer_surface_v1*) { static_cast<LayerShellWindow*>(data)->Closed(); }
  static constexpr zwlr_layer_surface_v1_listener kListener{Configure, Closed};

  static void Synced(void* data, wl_callback* callback, std::uint32_t) {
    auto* window = static_cast<LayerShellWindow*>(data);
    auto& waiting = window->confirmations_;
    while (!waiting.empty()) {
      const auto [sent, position] = waiting.front();
      waiting.pop_front();
      wl_callback_destroy(sent);
      window->effective_ = position;
      if (sent == callback) break;
    }
  }
  static constexpr wl_callback_listener kSyncListener{Synced};
};

// The pointer's events come in frames: the positions of one frame are
// handed on at its end, as one move (the compositor may send the motion and
// its relative delta in either order).
struct PointerEvents {
  static LayerShellWindow* Window(void* data) { return static_cast<LayerShellWindow*>(data); }
  static QPointF Local(wl_fixed_t x, wl_fixed_t y) { return {wl_fixed_to_double(x), wl_fixed_to_double(y)}; }

  static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    LayerShellWindow* window = Window(data);
    if (!surface || surface != window->surface_ || !window->pointer_) return;
    window->SetCursor(serial);
    window->rawLocal_ = Local(x, y);
    window->lastGlobal_ = window->Global(window->rawLocal_);
    window->pointer_->Enter(window->rawLocal_, window->lastGlobal_);
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    LayerShellWindow* window = Window(data);
    window->motionPending_ = false;
    if (window->pointer_) window->pointer_->Leave();
  }
  static void Motion(void* data, wl_pointer* pointer, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    LayerShellWindow* window = Window(data);
    window->rawLocal_ = Local(x, y);
    window->motionPending_ = true;
    if (wl_pointer_get_version(pointer) < WL_POINTER_FRAME_SINCE_VERSION) window->DeliverMotion();
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button,
                     std::uint32_t state) {
    LayerShellWindow* window = Window(data);
    if (!window->pointer_ || !window->surface_) return;
    if (window->motionPending_) window->DeliverMotion();
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (pressed && window->pointer_->Buttons() == Qt::NoButton) window->dragGlobal_ = window->lastGlobal_;
    window->pointer_->Button(QtButton(button), pressed, time);
    if (!pressed && window->pointer_->Buttons() == Qt::NoButton) window->DragEnded();
  }
  static void Frame(void* data, wl_pointer*) {
    if (LayerShellWindow* window = Window(data); window->motionPending_) window->DeliverMotion();
  }
  static Qt::MouseButton QtButton(std::uint32_t button) {
    switch (button) {
      case BTN_LEFT: return Qt::LeftButton;
      case BTN_RIGHT: return Qt::RightButton;
      case BTN_MIDDLE: return Qt::MiddleButton;
      case BTN_SIDE: return Qt::BackButton;
      case BTN_EXTRA: return Qt::ForwardButton;
      default: return Qt::NoButton;
    }
  }
  // The wheel does nothing on the gadget; every event still needs its function.
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener kListener{Enter, Leave,      Motion,   Button,       Axis,
                                                 Frame, AxisSource, AxisStop, AxisDiscrete, AxisDiscrete};

  static void Relative(void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t, wl_fixed_t dx, wl_fixed_t dy,
                       wl_fixed_t, wl_fixed_t) {
    LayerShellWindow* window = Window(data);
    if (!window->pointer_ || window->pointer_->Buttons() == Qt::NoButton) return;
    window->dragGlobal_ += QPointF(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
    window->motionPending_ = true;
  }
  static constexpr zwp_relative_pointer_v1_listener kRelativeListener{Relative};
};

LayerShellWindow::LayerShellWindow(std::unique_ptr<WaylandDisplay> display) : display_(std::move(display)) {
  presentTimer_.setSingleShot(true);
  presentTimer_.setInterval(0);
  QObject::connect(&presentTimer_, &QTimer::timeout, this, [this] { PresentPending(); });
  display_->OnOutputsChanged = [this] { OutputsChanged(); };
  display_->OnSeatChanged = [this] { SeatChanged(); };
  display_->OnLost = [](const std::string&) {
    // The desktop is gone, and the window with it: the program ends as it
    // does on a quit request, saving its settings.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  };
  display_->Attach();
  SeatChanged();
}

LayerShellWindow::~LayerShellWindow() {
  if (qApp) qApp->removeEventFilter(this);
  Unmap();
  for (auto& [callback, position] : confirmations_) wl_callback_destroy(callback);
  ReleasePointer();
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
  display_->Flush();
}

void LayerShellWindow::Host(QWidget& window) {
  window_ = &window;
  // Qt paints the window and delivers its events, but never shows it: the
  // layer surface is the window on screen.
  window.setAttribute(Qt::WA_DontShowOnScreen, true);
  PresentFor(&window);
  pointer_ = std::make_unique<SyntheticPointer>(&window);
  // The window's own events and those of the program's other windows (its
  // menus and dialogs) alike.
  qApp->installEventFilter(this);
  position_ = window.pos();
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ApplyKeyboard(); });
}

bool LayerShellWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) {
    // The application's events: a pop-up of Qt's shown, moved or hidden.
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize: {
        if (!watched->isWidgetType()) break;
        if (OwnWindowKind(*static_cast<const QWidget*>(watched)) != OwnWindow::None && !holesQueued_) {
          holesQueued_ = true;
          QTimer::singleShot(0, this, [this] { UpdateHoles(); });
        }
        break;
      }
      default: break;
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::Show: Map(); break;
    case QEvent::Hide: Unmap(); break;
    case QEvent::Move:
      if (!placing_) Moved();
      break;
    case QEvent::Resize: Resized(); break;
    case QEvent::UpdateRequest:
      // Qt paints the window when this event is handled; the whole window
      // is shown afresh after that, as Qt does not say which part it painted.
      Present(window_->rect());
      break;
    default: break;
  }
  return false;
}

// The program's own windows: its menus and tooltips lie over the gadget
// (the gadget is cut away beneath them), its dialogs above it (the gadget
// goes down to the bottom layer while one is open), as a user expects of the
// windows a program opens. Their places are X11's; the decorations sway
// draws round a dialog are not, so only a layer lets a dialog show whole.
LayerShellWindow::OwnWindow LayerShellWindow::OwnWindowKind(const QWidget& widget) {
  if (!widget.isWindow()) return OwnWindow::None;
  switch (widget.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip: return OwnWindow::PopUp;
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Window: return OwnWindow::Dialog;
    default: return OwnWindow::None;
  }
}

// --- the surface ---

void LayerShellWindow::Map() {
  if (!window_ || layer_ || !window_->isVisible()) return;
  const std::vector<QRect> areas = display_->OutputAreas();
  const std::optional<LayerPlace> place = PlaceWindow(areas, window_->pos(), window_->size());
  if (!place) {
    qCInfo(lcDesktop) << "window: no output to show the layer surface on yet";
    return;  // shown when an output appears
  }
  const Output& output = *display_->Outputs()[place->output];
  if (place->position != window_->pos()) {
    // Nowhere on the desktop: the window comes onto the nearest output.
    placing_ = true;
    window_->move(place->position);
    placing_ = false;
  }
  outputGlobal_ = output.global;
  outputArea_ = output.area;
  margins_ = place->margins;
  position_ = place->position;
  effective_ = position_;
  size_ = window_->size();

  surface_ = wl_compositor_create_surface(display_->Compositor());
  layerTop_ = InTopLayer();
  layer_ = zwlr_layer_shell_v1_get_layer_surface(
      display_->LayerShell(), surface_, output.output,
      layerTop_ ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM, "kestomon");
  zwlr_layer_surface_v1_add_listener(layer_, &LayerEvents::kListener, this);
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(size_.width()),
                                 static_cast<std::uint32_t>(size_.height()));
  zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  // -1: placed from the output's very edge, whatever panels reserve there.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  zwlr_layer_surface_v1_set_margin(layer_, margins_.y(), 0, 0, margins_.x());
  keyboard_ = false;
  ApplyKeyboard();
  shape_.reset();
  ApplyInputRegion();
  wl_surface_commit(surface_);  // the first commit carries no picture: the compositor answers with a configure
  display_->Flush();
  qCInfo(lcDesktop).noquote() << "window: layer surface on" << QString::fromStdString(output.name) << "at"
                              << position_.x() << position_.y() << (layerTop_ ? "(top layer)" : "(bottom layer)");
}

void LayerShellWindow::Unmap() {
  if (pointer_) pointer_->Leave();  // a surface that goes sends no release
  if (!layer_) return;
  zwlr_layer_surface_v1_destroy(layer_);
  wl_surface_destroy(surface_);
  layer_ = nullptr;
  surface_ = nullptr;
  configured_ = false;
  buffers_.clear();
  pending_ = QRegion();
  display_->Flush();
  qCInfo(lcDesktop) << "window: layer surface hidden";
}

void LayerShellWindow::Remap() {
  Unmap();
  Map();
}

void LayerShellWindow::Configured(std::uint32_t serial, QSize size) {
  if (!layer_) return;
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  // The size asked for is the size given; a compositor that insists on
  // another gets the window's pixels from the top-left, clipped or padded.
  if (!size.isEmpty() && size != size_) size_ = size;
  if (!buffers_.empty() && buffers_.front()->Size() != size_) buffers_.clear();
  const bool first = !configured_;
  configured_ = true;
  if (first) qCInfo(lcDesktop) << "window: layer surface shown";
  Present(QRect(QPoint(), size_));
}

void LayerShellWindow::Closed() {
  // The output went away: the surface is gone, the window goes elsewhere.
  qCInfo(lcDesktop) << "window: the compositor closed the layer surface";
  Unmap();
  QTimer::singleShot(0, this, [this] { Map(); });
}

void LayerShellWindow::Moved() {
  if (!window_) return;
  const QPoint asked = window_->pos();
  if (!layer_) {
    position_ = asked;
    return;
  }
  const bool dragging = pointer_ && pointer_->Buttons() != Qt::NoButton;
  if (!outputArea_.contains(asked) && !dragging) {
    // Onto another output (or off every one): a layer surface stays on the
    // output it was made for, so it is made again there.
    Remap();
    return;
  }
  // A drag goes on across the output's edge with the surface it has (which
  // would lose the pointer if it were made again now): the window hangs
  // over the edge until the button is let go, and then moves over.
  if (asked == position_) return;
  position_ = asked;
  margins_ = asked - outputArea_.topLeft();
  zwlr_layer_surface_v1_set_margin(layer_, margins_.y(), 0, 0, margins_.x());
  Commit();
  ConfirmPosition();
}

void LayerShellWindow::DragEnded() {
  // Let go over another output: the surface moves there, once the release
  // has been handled.
  if (!layer_ || outputArea_.contains(position_)) return;
  QTimer::singleShot(0, this, [this] {
    if (layer_ && !outputArea_.contains(position_)) Remap();
  });
}

void LayerShellWindow::ConfirmPosition() {
  wl_callback* callback = wl_display_sync(display_->Display());
  wl_callback_add_listener(callback, &LayerEvents::kSyncListener, this);
  confirmations_.emplace_back(callback, position_);
}

void LayerShellWindow::Resized() {
  if (!layer_ || !window_ || window_->size() == size_) return;
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(window_->width()),
                                 static_cast<std::uint32_t>(window_->height()));
  size_ = window_->size();
  Commit();  // the compositor's configure brings the new size's first picture
}

void LayerShellWindow::SetAlwaysOnTop(QWidget&, bool on) {
  if (on == onTop_) return;
  onTop_ = on;
  ApplyLayer();
}

bool LayerShellWindow::InTopLayer() const { return onTop_ && !dialogOpen_; }

void LayerShellWindow::ApplyLayer() {
  const bool top = InTopLayer();
  if (!layer_ || top == layerTop_) return;
  if (display_->LayerShellVersion() < ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION) {
    Remap();
    return;
  }
  layerTop_ = top;
  zwlr_layer_surface_v1_set_layer(layer_, top ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM);
  Commit();
}

void LayerShellWindow::ApplyKeyboard() {
  // The gadget never takes the keyboard from the user's work; only while a
  // dialog of its own is open may the compositor give it focus.
  const bool wanted =
      QApplication::activeModalWidget() != nullptr &&
      display_->LayerShellVersion() >= ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION;
  if (!layer_ || wanted == keyboard_) return;
  keyboard_ = wanted;
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, wanted
                                                               ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                                                               : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  if (configured_) Commit();
}

std::optional<QRegion> LayerShellWindow::Shape() const {
  const QRegion mask = window_->mask();
  if (holes_.isEmpty()) return mask.isEmpty() ? std::nullopt : std::optional<QRegion>(mask);
  return (mask.isEmpty() ? QRegion(window_->rect()) : mask) - holes_;
}

void LayerShellWindow::UpdateHoles() {
  holesQueued_ = false;
  if (!window_) return;
  QRegion holes;
  bool dialog = false;
  const QRect window(position_, window_->size());
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget == window_ || !widget->isVisible()) continue;
    switch (OwnWindowKind(*widget)) {
      case OwnWindow::PopUp: holes += (widget->frameGeometry() & window).translated(-position_); break;
      case OwnWindow::Dialog: dialog = true; break;
      case OwnWindow::None: break;
    }
  }
  if (dialog != dialogOpen_) {
    dialogOpen_ = dialog;
    ApplyLayer();
  }
  if (holes == holes_) return;
  holes_ = holes;
  Present(window_->rect());
}

void LayerShellWindow::ApplyInputRegion() {
  if (!surface_ || !window_) return;
  const std::optional<QRegion> shape = Shape();
  if (shape == shape_ && configured_) return;
  shape_ = shape;
  // Clicks outside the shape go to whatever lies beneath the window.
  if (!shape) {
    wl_surface_set_input_region(surface_, nullptr);
    return;
  }
  wl_region* region = wl_compositor_create_region(display_->Compositor());
  for (const QRect& rect : *shape) wl_region_add(region, rect.x(), rect.y(), rect.width(), rect.height());
  wl_surface_set_input_region(surface_, region);
  wl_region_destroy(region);
}

void LayerShellWindow::Commit() {
  if (!surface_) return;
  wl_surface_commit(surface_);
}

// --- the pixels ---

void LayerShellWindow::Flush() {
  // The opacity changed: every pixel's alpha with it.
  if (window_) Present(window_->rect());
}

void LayerShellWindow::Present(const QRegion& region) {
  pending_ += region;
  // Once the event at hand is handled: Qt paints the window after the
  // update request this may come from, and a burst of changes goes out once.
  if (configured_ && !presentTimer_.isActive()) presentTimer_.start();
}

const QImage* LayerShellWindow::Frame() {
  QBackingStore* store = window_->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (device && device->devType() == QInternal::Image) {
    const auto* image = static_cast<const QImage*>(device);
    const bool usable =
        image->size() == window_->size() && image->devicePixelRatio() == 1.0 &&
        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied ||
         image->format() == QImage::Format_ARGB32);
    if (usable) return image;
  }
  // No picture of Qt's own: the window paints itself into one of ours.
  if (scratch_.size() != window_->size()) scratch_ = QImage(window_->size(), QImage::Format_RGB32);
  scratch_.fill(window_->palette().color(QPalette::Window));
  window_->render(&scratch_);
  return &scratch_;
}

ShmBuffer* LayerShellWindow::FreeBuffer() {
  for (const auto& buffer : buffers_)
    if (!buffer->Busy()) return buffer.get();
  // Two pictures are enough when the compositor lets go of one as soon as
  // it has the other; a third waits for a slow one.
  if (buffers_.size() >= 3) return nullptr;
  std::unique_ptr<ShmBuffer> buffer = ShmBuffer::Create(display_->Shm(), size_);
  if (!buffer) return nullptr;
  buffer->OnRelease = [this] {
    if (!pending_.isEmpty()) Present(QRegion());
  };
  buffers_.push_back(std::move(buffer));
  return buffers_.back().get();
}

void LayerShellWindow::PresentPending() {
  if (!configured_ || !window_ || pending_.isEmpty()) return;
  ShmBuffer* buffer = FreeBuffer();
  if (!buffer) return;  // shown when the compositor releases one
  const QRect all(QPoint(), size_);
  const std::optional<QRegion> shape = Shape();
  const std::uint8_t alpha = SurfaceAlpha(window_->windowOpacity());
  if (shape != shape_ || alpha != alpha_) {
    // A new shape or opacity changes pixels the window did not repaint.
    ApplyInputRegion();
    alpha_ = alpha;
    pending_ = all;
  }
  const QRegion changed = pending_ & all;
  pending_ = QRegion();
  for (const auto& other : buffers_) other->stale += changed;
  const QRegion draw = buffer->stale & all;
  buffer->stale = QRegion();
  CopyToSurface(*Frame(), buffer->Image(), draw, shape_, alpha_);
  wl_surface_attach(surface_, buffer->Buffer(), 0, 0);
  for (const QRect& rect : changed) {
    if (display_->CompositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
      wl_surface_damage_buffer(surface_, rect.x(), rect.y(), rect.width(), rect.height());
    else
      wl_surface_damage(surface_, rect.x(), rect.y(), rect.width(), rect.height());
  }
  buffer->Attached();
  Commit();
  display_->Flush();
}

// --- outputs and the pointer ---

void LayerShellWindow::Raise(QWidget&) {
  // A layer surface has no stacking request: made anew, it is the newest
  // of its layer and lies above the others there.
  if (layer_) Remap();
}

std::optional<std::vector<MonitorArea>> LayerShellWindow::Monitors() const {
  // A client learns nothing of the panels' reserved zones: each output is
  // its own work area, and snapping takes the outputs' edges only.
  std::vector<MonitorArea> monitors;
  for (const auto& output : display_->Outputs())
    if (!output->area.isEmpty()) monitors.push_back({output->area, output->area});
  return monitors;
}

void LayerShellWindow::OutputsChanged() {
  if (!window_ || !window_->isVisible()) return;
  if (!layer_) {
    QTimer::singleShot(0, this, [this] { Map(); });
    return;
  }
  bool outputKept = false;
  for (const auto& output : display_->Outputs()) {
    if (output->global == outputGlobal_) outputKept = true;
    if (output->global == outputGlobal_ && output->area != outputArea_) {
      // The output moved in the desktop: the window stays where it is on
      // it, and its desktop position follows.
      outputArea_ = output->area;
      position_ = outputArea_.topLeft() + margins_;
      effective_ = position_;
      placing_ = true;
      window_->move(position_);
      placing_ = false;
    }
  }
  // An output that shrank, moved or went (taking the surface's neighbours
  // along) may leave part of the window off it: it is placed anew, wholly
  // on an output, with margins for that output.
  const bool dragging = pointer_ && pointer_->Buttons() != Qt::NoButton;
  if (!outputKept || (!dragging && !outputArea_.contains(QRect(position_, size_)))) Remap();
}

void LayerShellWindow::SeatChanged() {
  const bool hasPointer = display_->Seat() && (display_->SeatCapabilities() & WL_SEAT_CAPABILITY_POINTER);
  if (hasPointer && !wlPointer_) {
    wlPointer_ = wl_seat_get_pointer(display_->Seat());
    wl_pointer_add_listener(wlPointer_, &PointerEvents::kListener, this);
    if (display_->RelativePointer()) {
      relative_ = zwp_relative_pointer_manager_v1_get_relative_pointer(display_->RelativePointer(), wlPointer_);
      zwp_relative_pointer_v1_add_listener(relative_, &PointerEvents::kRelativeListener, this);
    }
  } else if (!hasPointer && wlPointer_) {
    ReleasePointer();
    if (pointer_) pointer_->Leave();
  }
}

void LayerShellWindow::ReleasePointer() {
  if (relative_) zwp_relative_pointer_v1_destroy(relative_);
  relative_ = nullptr;
  if (wlPointer_) wl_pointer_release(wlPointer_);
  wlPointer_ = nullptr;
}

void LayerShellWindow::DeliverMotion() {
  motionPending_ = false;
  if (!pointer_ || !surface_) return;
  QPointF local = rawLocal_;
  QPointF global = Global(local);
  if (relative_ && pointer_->Buttons() != Qt::NoButton) {
    // While a button is held some compositors (sway 1.7) report positions
    // in the surface as it was at the press, however far the window has
    // moved since; the pointer's own deltas say where it really is.
    const std::vector<QRect> areas = display_->OutputAreas();
    if (const std::optional<std::size_t> index = OutputAt(areas, dragGlobal_.toPoint())) {
      const QRect& area = areas[*index];
      dragGlobal_ = QPointF(std::clamp(dragGlobal_.x(), double(area.left()), double(area.right())),
                            std::clamp(dragGlobal_.y(), double(area.top()), double(area.bottom())));
    }
    global = dragGlobal_;
    local = global - QPointF(effective_);
  }
  lastGlobal_ = global;
  pointer_->Move(local, global);
}

void LayerShellWindow::SetCursor(std::uint32_t serial) {
  if (!wlPointer_) return;
  if (!cursorTheme_) {
    const char* theme = std::getenv("XCURSOR_THEME");
    const char* sizeText = std::getenv("XCURSOR_SIZE");
    const int size = sizeText ? std::clamp(std::atoi(sizeText), 8, 256) : 24;
    cursorTheme_ = wl_cursor_theme_load(theme, size, display_->Shm());
    if (!cursorTheme_) return;
  }
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
  if (!cursor) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(display_->Compositor());
  wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                    static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(wlPointer_, serial, cursorSurface_, static_cast<std::int32_t>(image->hotspot_x),
                        static_cast<std::int32_t>(image->hotspot_y));
}

std::shared_ptr<WindowStacking> MakeLayerShellWindow(std::unique_ptr<WaylandDisplay> display) {
  if (!display || !display->HasLayerShell() || !display->Compositor() || !display->Shm()) return nullptr;
  return std::make_shared<LayerShellWindow>(std::move(display));
}

}  // namespace kesto::wayland
