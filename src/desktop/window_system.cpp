/*
 * Chooses, from a request and the environment, whether the gadget is a layer surface and which Qt
 * platform to set. PlanWindowSystem reads the environment only through env and asks the compositor
 * only through a probe. PrepareWindowSystem gives it getenv and a probe that opens the Wayland
 * connection, and keeps that connection when the plan uses the layer shell.
 */
#include "desktop/window_system.h"

#include <cstdlib>

#include "desktop/wayland/layer_shell_window.h"
#include "desktop/window_system_prepared.h"

namespace kesto {
namespace {

// An unset variable and an empty one both count as not set.
bool Set(const EnvironmentValue& env, const char* name) {
  const std::optional<std::string> value = env(name);
  return value && !value->empty();
}

}  // namespace

std::optional<WindowSystemRequest> WindowSystemRequestOf(const std::string& word) {
  if (word == "x11") return WindowSystemRequest::X11;
  if (word == "wayland") return WindowSystemRequest::Wayland;
  return std::nullopt;
}

WindowSystemPlan PlanWindowSystem(WindowSystemRequest request, const EnvironmentValue& env,
                                  const std::function<bool()>& hasLayerShell) {
  WindowSystemPlan plan;
  const bool x11 = Set(env, "DISPLAY");
  const bool wayland = Set(env, "WAYLAND_DISPLAY");
  const std::optional<std::string> userPlatform = env("QT_QPA_PLATFORM");
  // Qt on XWayland for the menus and dialogs, unless the user chose Qt's platform.
  const auto besideLayerShell = [&]() -> std::optional<std::string> {
    // A QT_QPA_PLATFORM that the user set is left alone; otherwise the platform is xcb when
    // DISPLAY is set, else wayland.
    if (userPlatform) return std::nullopt;
    return std::string(x11 ? "xcb" : "wayland");
  };

  // An explicit request that cannot be met sets error and returns, with no fallback.
  switch (request) {
    case WindowSystemRequest::X11:
      if (!x11) {
        plan.error = "--platform x11 needs an X display, and DISPLAY is not set";
        return plan;
      }
      plan.qtPlatform = "xcb";
      plan.reason = "X11 window (asked for)";
      return plan;
    case WindowSystemRequest::Wayland:
      if (!wayland) {
        plan.error = "--platform wayland needs a Wayland session, and WAYLAND_DISPLAY is not set";
        return plan;
      }
      // The probe runs only once a Wayland session is known, and at most once per plan.
      if (!hasLayerShell()) {
        plan.error =
            "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1); "
            "start without --platform, or with --platform x11";
        return plan;
      }
      plan.layerShell = true;
      plan.qtPlatform = besideLayerShell();
      plan.reason = "layer surface (asked for)";
      return plan;
    case WindowSystemRequest::Automatic: break;
  }
  if (!wayland) {
    plan.reason = "Qt's window (no Wayland session)";
    return plan;
  }
  // A platform the user chose that is neither of the desktop's (offscreen,
  // vnc...) shows no layer surface.
  if (userPlatform && *userPlatform != "xcb" && *userPlatform != "wayland") {
    // Example: QT_QPA_PLATFORM=offscreen in a Wayland session gives no layer surface and leaves
    // the platform as the user set it.
    plan.reason = "Qt's window (QT_QPA_PLATFORM=" + *userPlatform + ")";
    return plan;
  }
  if (hasLayerShell()) {
    plan.layerShell = true;
    plan.qtPlatform = besideLayerShell();
    plan.reason = "layer surface";
    return plan;
  }
  // Example: with DISPLAY and WAYLAND_DISPLAY set, no layer shell and no platform chosen by the
  // user, Qt runs as xcb on XWayland.
  if (x11 && !userPlatform) plan.qtPlatform = "xcb";
  plan.reason = x11 ? "X11 window on XWayland (the compositor offers no layer shell)"
                    : "Qt's window (no layer shell and no XWayland)";
  return plan;
}

WindowSystemPlan PrepareWindowSystem(WindowSystemRequest request) {
  std::unique_ptr<wayland::WaylandDisplay> display;
  const auto env = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  WindowSystemPlan plan = PlanWindowSystem(request, env, [&display] {
    // display is captured by reference, so the probe's connection outlives the lambda; without the
    // layer shell, the connection closes when display goes out of scope.
    display = wayland::WaylandDisplay::Connect();
    return display && display->HasLayerShell();
  });
  // layerShell is set only after the probe returned true, so the display kept here is non-null.
  if (plan.layerShell) KeepPreparedDisplay(std::move(display));
  return plan;
}

}  // namespace kesto
