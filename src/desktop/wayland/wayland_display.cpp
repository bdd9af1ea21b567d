/*
 * Keeps a second Wayland connection next to Qt's. A registry listener binds the first global of
 * each wanted kind at a capped version, gives every output an Output record that wl_output and
 * xdg-output events fill in, and tracks the first seat's capabilities. Each wl_output done
 * recomputes every output's desktop area through LogicalArea and fires OnOutputsChanged, and a
 * seat change fires OnSeatChanged. Connect does the first two roundtrips, and Attach must follow
 * once the Qt application exists so that later events are read on Qt's loop. The first failure in
 * a read, dispatch, flush or roundtrip goes through Lose, after which all of them do nothing.
 */
#include "desktop/wayland/wayland_display.h"

#include <wayland-client.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "desktop/desktop_log.h"
#include "desktop/wayland/protocols.h"

namespace kesto::wayland {
namespace {

// The versions the window is written for: newer ones add nothing it uses.
constexpr std::uint32_t kCompositorVersion = 4;  // damage_buffer
constexpr std::uint32_t kLayerShellVersion = 4;  // set_layer (2), on-demand keyboard (4)
constexpr std::uint32_t kOutputVersion = 2;      // done, scale
constexpr std::uint32_t kXdgOutputVersion = 3;   // the compositor's own done
constexpr std::uint32_t kSeatVersion = 5;

// Binds at the lower of the compositor's version and ours: a compositor offering wl_compositor 6
// gets 4, and one offering 3 gets 3, so nothing newer than the compositor knows is used.
template <typename Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
            std::uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

// The data pointer of these listeners is the Output record itself; a unique_ptr holds it on the
// heap, so its address stays put while outputs_ grows.
struct OutputEvents {
  static void Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                       const char*, const char*, std::int32_t) {
    // Only the position is kept; the physical size, subpixel layout, make, model and transform are
    // ignored.
    static_cast<Output*>(data)->position = QPoint(x, y);
  }
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    // Modes other than the current one are skipped, so modeSize is the size in use.
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->modeSize = QSize(width, height);
  }
  static void Done(void* data, wl_output*);
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    // Clamped to at least 1, so LogicalArea never divides by zero or by a negative factor.
    static_cast<Output*>(data)->scale = std::max(1, factor);
  }
  // The last two slots stay null because outputs are bound at version 2 at most, and the events in
  // those slots are not sent at that version.
  static constexpr wl_output_listener kListener{Geometry, Mode, Done, Scale, nullptr, nullptr};

  static void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    // Written straight into area; LogicalArea keeps this area once it is non-empty, in place of
    // the wl_output fallback.
    static_cast<Output*>(data)->area.moveTopLeft(QPoint(x, y));
  }
  static void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    static_cast<Output*>(data)->area.setSize(QSize(width, height));
  }
  static void XdgDone(void*, zxdg_output_v1*) {}  // wl_output's done follows from version 3 on
  static void Name(void* data, zxdg_output_v1*, const char* name) { static_cast<Output*>(data)->name = name; }
  static void Description(void*, zxdg_output_v1*, const char*) {}
  static constexpr zxdg_output_v1_listener kXdgListener{LogicalPosition, LogicalSize, XdgDone, Name, Description};
};

// Each done closes one batch of output events, so the areas are recomputed only after the whole
// batch has arrived.
void OutputEvents::Done(void* data, wl_output*) { static_cast<Output*>(data)->display->OutputChanged(); }

struct SeatEvents {
  static void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    auto* display = static_cast<WaylandDisplay*>(data);
    // A repeated announcement of the same capabilities is dropped, so OnSeatChanged fires only on
    // an actual change.
    if (display->seatCapabilities_ == capabilities) return;
    display->seatCapabilities_ = capabilities;
    if (display->OnSeatChanged) display->OnSeatChanged();
  }
  static void Name(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kListener{Capabilities, Name};
};

struct RegistryEvents {
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* display = static_cast<WaylandDisplay*>(data);
    const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
    // Each branch binds only while nothing of that kind is bound yet, so a second compositor, shm,
    // shell, manager or seat global is ignored.
    if (is(wl_compositor_interface) && !display->compositor_) {
      // The same capped version that Bind uses, kept so that CompositorVersion reports what was
      // actually bound.
      display->compositorVersion_ = std::min(version, kCompositorVersion);
      display->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
    } else if (is(wl_shm_interface) && !display->shm_) {
      display->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is(zwlr_layer_shell_v1_interface) && !display->layerShell_) {
      display->layerShellVersion_ = std::min(version, kLayerShellVersion);
      display->layerShell_ =
          Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (is(zxdg_output_manager_v1_interface) && !display->xdgOutputManager_) {
      display->xdgOutputManager_ =
          Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, kXdgOutputVersion);
      // The manager may be announced after some outputs; those outputs get their xdg-output now,
      // and WatchXdgOutput skips any output that already has one.
      for (const auto& output : display->outputs_) display->WatchXdgOutput(*output);
    } else if (is(zwp_relative_pointer_manager_v1_interface) && !display->relativePointer_) {
      display->relativePointer_ =
          Bind<zwp_relative_pointer_manager_v1>(registry, name, &zwp_relative_pointer_manager_v1_interface, version, 1);
    } else if (is(wl_seat_interface) && !display->seat_) {
      // The first seat is the user's: a gadget follows one pointer.
      display->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
      // Remembered so that GlobalRemove can tell this seat's removal from the removal of other
      // globals.
      display->seatGlobal_ = name;
      wl_seat_add_listener(display->seat_, &SeatEvents::kListener, display);
    } else if (is(wl_output_interface)) {
      // Every output global is added, each with its own record.
      display->AddOutput(Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion), name);
    }
  }

  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* display = static_cast<WaylandDisplay*>(data);
    auto& outputs = display->outputs_;
    // Outputs are checked first; a removed global that is neither a known output nor the bound
    // seat is ignored.
    const auto gone = std::find_if(outputs.begin(), outputs.end(), [name](const auto& o) { return o->global == name; });
    if (gone != outputs.end()) {
      // The xdg-output is destroyed before the wl_output it was made from; the erase then frees
      // the record that the listeners pointed to.
      if ((*gone)->xdgOutput) zxdg_output_v1_destroy((*gone)->xdgOutput);
      wl_output_destroy((*gone)->output);
      outputs.erase(gone);
      display->OutputChanged();
    } else if (name == display->seatGlobal_ && display->seat_) {
      wl_seat_destroy(display->seat_);
      display->seat_ = nullptr;
      // seat_ is now null and the capabilities are 0, so a seat global announced later is bound
      // again by Global.
      display->seatCapabilities_ = 0;
      if (display->OnSeatChanged) display->OnSeatChanged();
    }
  }

  static constexpr wl_registry_listener kListener{Global, GlobalRemove};
};

std::unique_ptr<WaylandDisplay> WaylandDisplay::Connect() {
  wl_display* connection = wl_display_connect(nullptr);
  if (!connection) return nullptr;
  // Built with new because the constructor is private. If either roundtrip below fails, Connect
  // returns null and this unique_ptr's destructor destroys what was bound and disconnects.
  std::unique_ptr<WaylandDisplay> display(new WaylandDisplay());
  display->display_ = connection;
  display->registry_ = wl_display_get_registry(connection);
  // The listener is set before any roundtrip, so no global announcement is missed.
  wl_registry_add_listener(display->registry_, &RegistryEvents::kListener, display.get());
  // The globals, then the outputs' and the seat's first events.
  if (!display->Roundtrip() || !display->Roundtrip()) return nullptr;
  return display;
}

// The notifier goes first, so it stops watching the socket before the socket closes. Each
// xdg-output is destroyed before its wl_output, and the final flush sends the destroy requests
// before the disconnect.
WaylandDisplay::~WaylandDisplay() {
  delete reader_;
  if (!display_) return;
  for (const auto& output : outputs_) {
    if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
    wl_output_destroy(output->output);
  }
  if (xdgOutputManager_) zxdg_output_manager_v1_destroy(xdgOutputManager_);
  if (relativePointer_) zwp_relative_pointer_manager_v1_destroy(relativePointer_);
  if (seat_) wl_seat_destroy(seat_);
  if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

std::vector<QRect> WaylandDisplay::OutputAreas() const {
  std::vector<QRect> areas;
  areas.reserve(outputs_.size());
  for (const auto& output : outputs_) areas.push_back(output->area);
  return areas;
}

// A linear search by proxy; the result is null for a wl_output that this connection did not bind.
const Output* WaylandDisplay::OutputOf(const wl_output* output) const {
  for (const auto& known : outputs_)
    if (known->output == output) return known.get();
  return nullptr;
}

void WaylandDisplay::AddOutput(wl_output* output, std::uint32_t global) {
  auto known = std::make_unique<Output>();
  known->display = this;
  known->output = output;
  known->global = global;
  // The listener gets the heap record, whose address survives the move into outputs_ below.
  wl_output_add_listener(output, &OutputEvents::kListener, known.get());
  // Does nothing until the xdg-output manager is bound; when the manager arrives, Global catches
  // these outputs up.
  WatchXdgOutput(*known);
  outputs_.push_back(std::move(known));
}

void WaylandDisplay::WatchXdgOutput(Output& output) {
  // At most one xdg-output per output, and none without the manager.
  if (!xdgOutputManager_ || output.xdgOutput) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &OutputEvents::kXdgListener, &output);
}

void WaylandDisplay::OutputChanged() {
  // Every output's area is recomputed on each call, whichever output sent done or was removed.
  for (const auto& output : outputs_) output->area = LogicalArea(*output);
  if (OnOutputsChanged) OnOutputsChanged();
}

// Example without xdg-output: position (1920,0), current mode 3840x2160 and scale 2 give
// QRect(1920,0,1920,1080). An xdg-output area is used as soon as it is non-empty.
QRect LogicalArea(const Output& output) {
  if (output.xdgOutput && !output.area.isEmpty()) return output.area;
  // Qt rounds the divided size: a mode 2560 wide at scale 3 gives a width of 853.
  const QSize size = output.modeSize / std::max(1, output.scale);
  return QRect(output.position, size);
}

bool WaylandDisplay::Roundtrip() {
  // After a loss this returns false at once, without touching the socket.
  if (lost_) return false;
  if (wl_display_roundtrip(display_) < 0) {
    // wl_display_get_error gives an errno-style code, which is turned into text for the log and
    // for OnLost.
    Lose(std::strerror(wl_display_get_error(display_)));
    return false;
  }
  return true;
}

void WaylandDisplay::Attach() {
  // Attaches only once; later calls, and any call after a loss, do nothing.
  if (reader_ || lost_) return;
  reader_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read);
  // The connections use this object as their context, so Qt drops them when it is destroyed.
  QObject::connect(reader_, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
  // Requests made while handling any event go out before the loop sleeps,
  // and events another read left in the queue are handled then too.
  QObject::connect(QCoreApplication::eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
    // Dispatching comes before flushing, so requests made by the event handlers go out in the same
    // pass.
    DispatchPending();
    Flush();
  });
}

void WaylandDisplay::ReadEvents() {
  // Follows libwayland's read sequence: prepare_read refuses while events are queued, so those
  // events are dispatched and the preparation is retried; after read_events, the events it queued
  // are dispatched.
  if (lost_) return;
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  if (wl_display_read_events(display_) < 0) {
    // read_events reports its failure through errno.
    Lose(std::strerror(errno));
    return;
  }
  DispatchPending();
}

void WaylandDisplay::DispatchPending() {
  if (lost_) return;
  // A failed dispatch, such as a protocol error or a closed socket, ends the connection.
  if (wl_display_dispatch_pending(display_) < 0) Lose(std::strerror(wl_display_get_error(display_)));
}

void WaylandDisplay::Flush() {
  // Any flush failure other than EAGAIN ends the connection.
  if (lost_) return;
  // EAGAIN leaves the rest in the buffer for the next time the loop sleeps.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) Lose(std::strerror(errno));
}

void WaylandDisplay::Lose(const std::string& reason) {
  // Runs only once: the first reason is reported, and later failures are not.
  if (lost_) return;
  lost_ = true;
  // The notifier is disabled so that a dead socket no longer wakes the loop; every method that
  // talks to the compositor checks lost_ first.
  if (reader_) reader_->setEnabled(false);
  qCWarning(lcDesktop).noquote() << "the Wayland connection broke:" << QString::fromStdString(reason);
  if (OnLost) OnLost(reason);
}

}  // namespace kesto::wayland
