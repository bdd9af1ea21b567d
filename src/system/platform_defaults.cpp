#include "system/platform_defaults.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QtGlobal>

#include <cstdlib>

#include "text/text_util.h"

namespace kesto {
namespace {

constexpr const char* kTheme = "QT_QPA_PLATFORMTHEME";
constexpr const char* kNoGlib = "QT_NO_GLIB";
constexpr const char* kNoSharedMemory = "QT_XCB_NO_MITSHM";
constexpr const char* kSessionBus = "DBUS_SESSION_BUS_ADDRESS";
// libdbus knows no transport by this name: connecting fails without
// starting anything, where an unset address would mean "autolaunch:".
constexpr const char* kNoSessionBus = "disabled:";

// GTK plug-ins (Qt's "gtk3", the GNOME platform plug-in "gnome") run GTK's
// dialogs, which only get their events from GLib's loop; the portal theme
// ("xdgdesktopportal", "flatpak", "snap") stands on the desktop's own theme,
// which may be one of them. An empty name lets Qt pick the desktop's own.
// Only ASCII letters fold: the parts looked for are ASCII, so folding other
// bytes (as the locale's tolower might) could not make or break a match.
bool ThemeMayNeedGlib(const std::string& theme) {
  const std::string name = ToLowerAscii(theme);
  if (name.empty()) return true;
  for (const char* part : {"gtk", "gnome", "portal", "flatpak", "snap"})
    if (name.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

std::vector<EnvironmentSetting> LightPlatformSettings(const EnvironmentLookup& lookup) {
  std::vector<EnvironmentSetting> settings;
  if (!lookup(kNoSharedMemory)) settings.push_back({kNoSharedMemory, "1"});
  if (!lookup(kSessionBus)) settings.push_back({kSessionBus, kNoSessionBus});
  // In a Flatpak or Snap sandbox Qt's portal theme is the way out to the
  // desktop (opening a link, for one): the sandbox keeps its choice.
  const bool sandboxed = lookup("FLATPAK_ID").has_value() || lookup("SNAP").has_value();
  if (sandboxed) return settings;
  const std::optional<std::string> theme = lookup(kTheme);
  if (!theme) settings.push_back({kTheme, "generic"});
  if (!lookup(kNoGlib) && !(theme && ThemeMayNeedGlib(*theme))) settings.push_back({kNoGlib, "1"});
  return settings;
}

std::vector<EnvironmentSetting> ApplyLightPlatformSettings() {
  std::vector<EnvironmentSetting> settings = LightPlatformSettings([](const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
  for (const EnvironmentSetting& setting : settings)
    qputenv(setting.name.c_str(), QByteArray::fromStdString(setting.value));
  return settings;
}

void ForgetPlatformSettings(const std::vector<EnvironmentSetting>& applied) {
  for (const EnvironmentSetting& setting : applied) {
    // Settled now as "no bus", the session bus is never looked for again.
    if (setting.name == kSessionBus && QCoreApplication::instance() != nullptr) QDBusConnection::sessionBus();
    qunsetenv(setting.name.c_str());
  }
}

}  // namespace kesto
