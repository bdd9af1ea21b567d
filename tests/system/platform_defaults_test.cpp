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

Settings For(const Environment& environment) {
  return LightPlatformSettings([&](const std::string& name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  });
}

TEST(LightPlatformSettings, OnlyWhatTheUserLeftOpen) {
  const EnvironmentSetting generic{"QT_QPA_PLATFORMTHEME", "generic"};
  const EnvironmentSetting noGlib{"QT_NO_GLIB", "1"};
  const EnvironmentSetting noShm{"QT_XCB_NO_MITSHM", "1"};
  struct Case {
    const char* name;
    Environment environment;
    Settings expected;
  } cases[] = {
      {"nothing chosen", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, {noShm, generic, noGlib}},
      {"a Qt-only theme of his own", {{"QT_QPA_PLATFORMTHEME", "qt6ct"}}, {noShm, noGlib}},
      {"GTK theme: its dialogs need GLib's loop", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}, {noShm}},
      {"GNOME platform plug-in", {{"QT_QPA_PLATFORMTHEME", "GNOME"}}, {noShm}},
      {"portal theme stands on the desktop's", {{"QT_QPA_PLATFORMTHEME", "xdgdesktopportal"}}, {noShm}},
      {"empty theme: Qt picks the desktop's", {{"QT_QPA_PLATFORMTHEME", ""}}, {noShm}},
      {"GLib loop chosen, even empty", {{"QT_NO_GLIB", ""}}, {noShm, generic}},
      {"shared memory refused by the user", {{"QT_XCB_NO_MITSHM", "1"}}, {generic, noGlib}},
      {"shared memory setting of his own, even empty", {{"QT_XCB_NO_MITSHM", ""}}, {generic, noGlib}},
      {"Flatpak sandbox", {{"FLATPAK_ID", "org.example.Kestomon"}}, {noShm}},
      {"Snap sandbox", {{"SNAP", "/snap/kestomon/1"}}, {noShm}},
  };
  for (const Case& c : cases) EXPECT_EQ(For(c.environment), c.expected) << c.name;
}

// The process's own environment, put back as it was after each test.
struct ProcessEnvironment : ::testing::Test {
  std::map<std::string, std::optional<std::string>> saved;
  ProcessEnvironment() {
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_NO_GLIB", "QT_XCB_NO_MITSHM", "FLATPAK_ID", "SNAP"}) {
      const char* value = std::getenv(name);
      saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
  }
  ~ProcessEnvironment() override {
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
};

TEST_F(ProcessEnvironment, ForgettingLeavesTheUsersOwnVariables) {
  ::setenv("QT_QPA_PLATFORMTHEME", "qt6ct", 1);
  const Settings applied = ApplyLightPlatformSettings();
  EXPECT_EQ(applied, (Settings{{"QT_XCB_NO_MITSHM", "1"}, {"QT_NO_GLIB", "1"}}));
  EXPECT_EQ(Get("QT_NO_GLIB"), "1");
  EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), "1");
  EXPECT_EQ(Get("QT_QPA_PLATFORMTHEME"), "qt6ct");

  ForgetPlatformSettings(applied);
  EXPECT_EQ(Get("QT_NO_GLIB"), std::nullopt);
  EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), std::nullopt);
  EXPECT_EQ(Get("QT_QPA_PLATFORMTHEME"), "qt6ct");
}

}  // namespace
}  // namespace kesto
