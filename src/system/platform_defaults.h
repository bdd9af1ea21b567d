#pragma once
// Qt chooses a platform theme and an event loop from the desktop it finds.
// On GNOME a GTK theme plug-in brings GTK, GLib, cairo and pango into the
// process, on KDE the Plasma plug-in brings the KDE libraries; and Qt's event
// loop runs on GLib's. The gadget draws its own skin and has a few plain
// dialogs, so it asks for Qt's own theme and event loop.
//
// Qt's X11 layer also hands each window's picture to the X server in shared
// memory, and must then wait for the server's answer before it may draw into
// that memory again: every repaint costs a round trip and four thread
// wake-ups. The gadget's windows are small, so it has their pixels sent along
// with the drawing requests instead.
//
// With no session bus, the first question for one on an X display (Qt asks
// when the first window is shown, for its accessibility bridge) has libdbus
// start dbus-launch, whose bus daemon stays behind after the gadget ends, for
// as long as the X display lives. An address that names no bus makes that
// question fail at once instead.
//
// A variable the user has set himself, even to an empty value, is his choice
// and stays.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kesto {

struct EnvironmentSetting {
  std::string name;
  std::string value;

  bool operator==(const EnvironmentSetting&) const = default;
};

// The value of a variable in the user's environment, or nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The variables to set before the application object is made.
std::vector<EnvironmentSetting> LightPlatformSettings(const EnvironmentLookup& lookup);

// Sets LightPlatformSettings() for the process's own environment; returns what it set.
std::vector<EnvironmentSetting> ApplyLightPlatformSettings();

// Takes back what ApplyLightPlatformSettings() set: Qt has read the variables
// while the application object was made, and the programs the gadget starts
// get the user's environment as it was. Qt asks for the session bus only
// once and keeps the answer, so it is asked here, while the address still
// names no bus; that needs the application object. Threads that Qt starts later run on
// GLib's loop again; they sleep while the gadget only refreshes.
void ForgetPlatformSettings(const std::vector<EnvironmentSetting>& applied);

}  // namespace kesto
