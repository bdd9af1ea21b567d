#pragma once
// WaylandDisplay: the program's own connection to the Wayland compositor,
// beside whatever connection Qt's platform plug-in has. It binds the globals
// the gadget window needs (compositor, shared memory, the layer shell, the
// seat, the outputs and their places in the desktop) and, once attached,
// reads and sends on Qt's event loop: events are dispatched when the socket
// has data, requests go out before the loop sleeps.
#include <QObject>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct zwp_relative_pointer_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
class QSocketNotifier;

namespace kesto::wayland {

class WaylandDisplay;

// One output (monitor) and where it lies in the desktop's coordinates.
struct Output {
  WaylandDisplay* display = nullptr;  // the connection it came on
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  std::uint32_t global = 0;  // the registry's name for it
  std::string name;          // "HDMI-A-1", when the compositor says
  QRect area;                // logical: position and size in the desktop
  // From wl_output, for compositors without xdg-output.
  QPoint position;
  QSize modeSize;
  std::int32_t scale = 1;
};

class WaylandDisplay : public QObject {
 public:
  // Connects to the compositor named by WAYLAND_DISPLAY and learns its
  // globals and outputs; null when no compositor answers.
  static std::unique_ptr<WaylandDisplay> Connect();
  ~WaylandDisplay() override;
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  bool HasLayerShell() const { return layerShell_ != nullptr; }
  std::uint32_t LayerShellVersion() const { return layerShellVersion_; }
  std::uint32_t CompositorVersion() const { return compositorVersion_; }

  wl_display* Display() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  wl_seat* Seat() const { return seat_; }
  // Motion as deltas, whatever surface the compositor reports positions in.
  zwp_relative_pointer_manager_v1* RelativePointer() const { return relativePointer_; }
  std::uint32_t SeatCapabilities() const { return seatCapabilities_; }
  const std::vector<std::unique_ptr<Output>>& Outputs() const { return outputs_; }
  // The outputs' areas in the desktop, in the order of Outputs().
  std::vector<QRect> OutputAreas() const;
  const Output* OutputOf(const wl_output* output) const;

  // Reads and sends on Qt's event loop from now on (needs the application).
  void Attach();
  // Sends what waits in the connection's buffer.
  void Flush();
  // Waits for the compositor to have handled every request sent so far.
  bool Roundtrip();

  // Called after the outputs changed (one added, removed or moved).
  std::function<void()> OnOutputsChanged;
  // Called when the seat gains or loses its pointer.
  std::function<void()> OnSeatChanged;
  // Called once when the connection breaks (the compositor went away).
  std::function<void(const std::string& reason)> OnLost;

 private:
  WaylandDisplay() = default;
  void ReadEvents();
  void DispatchPending();
  void Lose(const std::string& reason);
  void AddOutput(wl_output* output, std::uint32_t global);
  void WatchXdgOutput(Output& output);
  void OutputChanged();

  friend struct RegistryEvents;
  friend struct OutputEvents;
  friend struct SeatEvents;

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  std::uint32_t compositorVersion_ = 0;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  std::uint32_t layerShellVersion_ = 0;
  zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
  zwp_relative_pointer_manager_v1* relativePointer_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatGlobal_ = 0;
  std::uint32_t seatCapabilities_ = 0;
  std::vector<std::unique_ptr<Output>> outputs_;
  QSocketNotifier* reader_ = nullptr;
  bool lost_ = false;
};

// The area of `output` in the desktop: xdg-output's logical place, else the
// core protocol's position with the mode scaled down.
QRect LogicalArea(const Output& output);

}  // namespace kesto::wayland
