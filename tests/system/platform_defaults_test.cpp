// The platform choices the gadget makes for itself, and only where the user
// made none.
#include "system/platform_defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace kesto {
namespace {

using Environment = std::map<std::string, std::string>;
using Settings = std::vector<EnvironmentSetting>;

// Builds the settings from a map instead of the process environment. A name missing from the map
// gives nullopt, and a name present gives its value even when that value is empty, so the cases
// can tell an unset variable from one set to "".
Settings For(const Environment& environment) {
  return LightPlatformSettings([&](const std::string& name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  });
}

// Each case names the variables the user set and lists, in the order they come back, the defaults
// still chosen. For example, a theme of "qt6ct" alone leaves shared memory, the bus and the GLib
// loop open, so three settings come back and the theme is not among them.
TEST(LightPlatformSettings, OnlyWhatTheUserLeftOpen) {
  const EnvironmentSetting generic{"QT_QPA_PLATFORMTHEME", "generic"};
  const EnvironmentSetting noGlib{"QT_NO_GLIB", "1"};
  const EnvironmentSetting noShm{"QT_XCB_NO_MITSHM", "1"};
  const EnvironmentSetting noBus{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
  // One row: a label reported on failure, the variables the user set, and the settings expected in
  // the order they are returned.
  struct Case {
    const char* name;
    Environment environment;
    Settings expected;
  } cases[] = {
      {"nothing chosen", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, {noShm, noBus, generic, noGlib}},
      {"a Qt-only theme of his own", {{"QT_QPA_PLATFORMTHEME", "qt6ct"}}, {noShm, noBus, noGlib}},
      {"GTK theme: its dialogs need GLib's loop", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}, {noShm, noBus}},
      {"GNOME platform plug-in", {{"QT_QPA_PLATFORMTHEME", "GNOME"}}, {noShm, noBus}},
      {"portal theme stands on the desktop's", {{"QT_QPA_PLATFORMTHEME", "xdgdesktopportal"}}, {noShm, noBus}},
      {"empty theme: Qt picks the desktop's", {{"QT_QPA_PLATFORMTHEME", ""}}, {noShm, noBus}},
      {"GLib loop chosen, even empty", {{"QT_NO_GLIB", ""}}, {noShm, noBus, generic}},
      {"shared memory refused by the user", {{"QT_XCB_NO_MITSHM", "1"}}, {noBus, generic, noGlib}},
      {"shared memory setting of his own, even empty", {{"QT_XCB_NO_MITSHM", ""}}, {noBus, generic, noGlib}},
      {"a session bus", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}}, {noShm, generic, noGlib}},
      {"a session bus setting of his own, even empty", {{"DBUS_SESSION_BUS_ADDRESS", ""}}, {noShm, generic, noGlib}},
      {"Flatpak sandbox", {{"FLATPAK_ID", "org.example.Kestomon"}}, {noShm, noBus}},
      {"Snap sandbox", {{"SNAP", "/snap/kestomon/1"}}, {noShm, noBus}},
  };
  // The vectors are compared whole, so a wrong order or an extra setting fails as surely as a
  // missing one.
  for (const Case& c : cases) EXPECT_EQ(For(c.environment), c.expected) << c.name;
}

// The process's own environment, put back as it was after each test.
struct ProcessEnvironment : ::testing::Test {
  // nullopt marks a variable that was unset, so the destructor unsets it rather than setting it to
  // an empty value.
  std::map<std::string, std::optional<std::string>> saved;
  // Saves and clears the six variables the code consults, so each test starts with only what it
  // sets itself.
  ProcessEnvironment() {
    for (const char* name :
         {"QT_QPA_PLATFORMTHEME", "QT_NO_GLIB", "QT_XCB_NO_MITSHM", "DBUS_SESSION_BUS_ADDRESS", "FLATPAK_ID", "SNAP"}) {
      const char* value = std::getenv(name);
      saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
  }
  // Puts each saved variable back, or removes it if it was unset before the test.
  ~ProcessEnvironment() override {
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  // Keeps an unset variable (nullopt) apart from one set to an empty string.
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
};

TEST_F(ProcessEnvironment, ForgettingLeavesTheUsersOwnVariables) {
  ::setenv("QT_QPA_PLATFORMTHEME", "qt6ct", 1);
  // With the theme already chosen, only the three other defaults are applied, and the return value
  // lists exactly what was set.
  const Settings applied = ApplyLightPlatformSettings();
  EXPECT_EQ(applied,
            (Settings{{"QT_XCB_NO_MITSHM", "1"}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}, {"QT_NO_GLIB", "1"}}));
  EXPECT_EQ(Get("QT_NO_GLIB"), "1");
  EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), "1");
  EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
  EXPECT_EQ(Get("QT_QPA_PLATFORMTHEME"), "qt6ct");

  // Given the applied list, this unsets only those three, so the theme the user set survives.
  ForgetPlatformSettings(applied);
  EXPECT_EQ(Get("QT_NO_GLIB"), std::nullopt);
  EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), std::nullopt);
  EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
  EXPECT_EQ(Get("QT_QPA_PLATFORMTHEME"), "qt6ct");
}

}  // namespace
}  // namespace kesto
