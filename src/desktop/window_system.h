#pragma once
// How the gadget window is shown, decided before Qt starts (Qt's platform
// plug-in is chosen when the application object is made):
// - in a Wayland session whose compositor offers the layer shell, the
//   window is a layer surface of the program's own connection, and Qt runs
//   on XWayland when there is one, for the menus, dialogs and tooltips,
//   which then appear where the program places them;
// - in a Wayland session without it (GNOME), the window is an X11 window on
//   XWayland, as on an X11 desktop;
// - elsewhere Qt's choice stands.
// "--platform x11" or "--platform wayland" asks for one of them.
#include <functional>
#include <optional>
#include <string>

namespace kesto {

enum class WindowSystemRequest { Automatic, X11, Wayland };

// "x11", "wayland"; nothing for any other word.
std::optional<WindowSystemRequest> WindowSystemRequestOf(const std::string& word);

struct WindowSystemPlan {
  bool layerShell = false;                // the window is a layer surface
  std::optional<std::string> qtPlatform;  // QT_QPA_PLATFORM to set; nothing leaves it as it is
  std::string error;                      // the request cannot be met: why, in one line
  std::string reason;                     // the choice, for the log
};

using EnvironmentValue = std::function<std::optional<std::string>(const std::string& name)>;

// The plan for `request` in the environment `env`; `hasLayerShell` asks the
// compositor (only in a Wayland session).
WindowSystemPlan PlanWindowSystem(WindowSystemRequest request, const EnvironmentValue& env,
                                  const std::function<bool()>& hasLayerShell);

// Makes the plan for this process; the compositor's connection it opened is
// kept for the window (MakeWindowStacking).
WindowSystemPlan PrepareWindowSystem(WindowSystemRequest request);

}  // namespace kesto
