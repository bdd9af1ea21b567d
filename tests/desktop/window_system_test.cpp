// How the window is shown, from the session the program finds and what the
// user asked for: a layer surface with Qt on XWayland beside it, an X11
// window, or Qt's own choice.
#include <gtest/gtest.h>

#include <map>

#include "desktop/window_system.h"

namespace kesto {
namespace {

// One row: the user's request, the environment and whether the compositor offers layer shell,
// mapped to the plan expected.
struct PlanCase {
  const char* name;
  WindowSystemRequest request;
  std::map<std::string, std::string> env;
  bool layerShell;  // what the compositor offers
  // Expected:
  bool usesLayerShell;
  const char* qtPlatform;  // nullptr: left as it is
  // True when the plan must carry a non-empty error.
  bool error;
};

// Both displays set, a Wayland session with XWayland beside it.
const std::map<std::string, std::string> kSway = {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}};
const std::map<std::string, std::string> kWaylandOnly = {{"WAYLAND_DISPLAY", "wayland-1"}};
const std::map<std::string, std::string> kX11 = {{"DISPLAY", ":0"}};

class WindowSystemPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(WindowSystemPlanTest, Plans) {
  const PlanCase& c = GetParam();
  // Counts the compositor probes, so the check at the end can confirm none happened outside a
  // Wayland session.
  int asked = 0;
  const WindowSystemPlan plan = PlanWindowSystem(
      c.request,
      [&](const std::string& name) -> std::optional<std::string> {
        // Environment lookup: an absent name gives nullopt, unlike a name set to the empty string.
        const auto it = c.env.find(name);
        return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
      },
      [&] {
        ++asked;
        return c.layerShell;
      });
  EXPECT_EQ(plan.layerShell, c.usesLayerShell);
  if (c.qtPlatform) {
    EXPECT_EQ(plan.qtPlatform, std::optional<std::string>(c.qtPlatform));
  } else {
    // gtest evaluates the streamed message only when the check fails, which is exactly when
    // qtPlatform holds a value to print.
    EXPECT_FALSE(plan.qtPlatform) << *plan.qtPlatform;
  }
  EXPECT_EQ(!plan.error.empty(), c.error) << plan.error;
  // Every plan must explain itself, by a reason or by an error.
  EXPECT_FALSE(plan.reason.empty() && plan.error.empty());
  // The compositor is asked only in a Wayland session.
  if (!c.env.count("WAYLAND_DISPLAY")) {
    EXPECT_EQ(asked, 0);
  }
}

using R = WindowSystemRequest;
// Rows covering automatic choice across sessions, a Qt platform the user already set, which is
// left as it is, the offscreen platform, which gets no layer surface, an empty WAYLAND_DISPLAY,
// which counts as no session, and explicit requests the session cannot meet, which give an error.
INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowSystemPlanTest,
    ::testing::Values(
        PlanCase{"SwayLayerShellWithXWayland", R::Automatic, kSway, true, true, "xcb", false},
        PlanCase{"LayerShellWithoutXWayland", R::Automatic, kWaylandOnly, true, true, "wayland", false},
        PlanCase{"GnomeWithoutLayerShell", R::Automatic, kSway, false, false, "xcb", false},
        PlanCase{"WaylandWithNeither", R::Automatic, kWaylandOnly, false, false, nullptr, false},
        PlanCase{"PlainX11", R::Automatic, kX11, false, false, nullptr, false},
        PlanCase{"UsersQtPlatformStays",
                 R::Automatic,
                 {{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
                 true,
                 true,
                 nullptr,
                 false},
        PlanCase{"OffscreenShowsNoLayer",
                 R::Automatic,
                 {{"WAYLAND_DISPLAY", "w"}, {"QT_QPA_PLATFORM", "offscreen"}},
                 true,
                 false,
                 nullptr,
                 false},
        PlanCase{
            "EmptyWaylandDisplayIsNoSession", R::Automatic, {{"WAYLAND_DISPLAY", ""}}, true, false, nullptr, false},
        PlanCase{"AskedX11OnSway", R::X11, kSway, true, false, "xcb", false},
        PlanCase{"AskedX11WithoutDisplay", R::X11, kWaylandOnly, true, false, nullptr, true},
        PlanCase{"AskedWaylandOnSway", R::Wayland, kSway, true, true, "xcb", false},
        PlanCase{"AskedWaylandWithoutLayerShell", R::Wayland, kSway, false, false, nullptr, true},
        PlanCase{"AskedWaylandOnX11", R::Wayland, kX11, true, false, nullptr, true}),
    [](const auto& info) { return info.param.name; });

// Only the exact lowercase words parse; another spelling, other case or the empty string gives no
// request.
TEST(WindowSystemRequest, KnowsItsTwoWords) {
  EXPECT_EQ(WindowSystemRequestOf("x11"), WindowSystemRequest::X11);
  EXPECT_EQ(WindowSystemRequestOf("wayland"), WindowSystemRequest::Wayland);
  EXPECT_FALSE(WindowSystemRequestOf("xcb"));
  EXPECT_FALSE(WindowSystemRequestOf("Wayland"));
  EXPECT_FALSE(WindowSystemRequestOf(""));
}

}  // namespace
}  // namespace kesto
