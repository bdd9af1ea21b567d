// Commands to the running gadget from another process, as a key binding of
// the desktop sends them ("kestomon --toggle"), seen from outside on a real X
// desktop: the window's mapped state, the gadget's end and its settings file.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/gadget_fixture.h"

namespace kesto::test {
namespace {

using GadgetCommandsE2E = GadgetE2E;

TEST_F(GadgetCommandsE2E, ToggleHidesTheWindowThenShowsIt) {
  GadgetProcess* gadget = StartGadget({});
  ASSERT_TRUE(gadget);
  struct Step {
    const char* name;
    bool viewableAfter;
  };
  for (const Step& step : {Step{"hides", false}, Step{"shows again", true}}) {
    SCOPED_TRACE(step.name);
    const CommandResult run = gadget->Run({"--toggle"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_TRUE(WaitViewable(*gadget, step.viewableAfter));
  }
  EXPECT_TRUE(gadget->Running());
}

TEST_F(GadgetCommandsE2E, APlainSecondStartShowsAHiddenGadget) {
  GadgetProcess* gadget = StartGadget({});
  ASSERT_TRUE(gadget);
  EXPECT_EQ(gadget->Run({"--hide"}).exitCode, 0);
  ASSERT_TRUE(WaitViewable(*gadget, false));
  const CommandResult second = gadget->Run({});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(WaitViewable(*gadget, true)) << "the hidden gadget stayed hidden";
  EXPECT_TRUE(gadget->Running()) << "the second start took the first one's place";
}

// Kept beneath other windows and covered by one, the gadget comes above it.
TEST_F(GadgetCommandsE2E, APlainSecondStartBringsTheGadgetToTheFront) {
  GadgetProcess* gadget = StartGadget({{"AlwaysOnTop", "0"}, {"FormX", "100"}, {"FormY", "100"}});
  ASSERT_TRUE(gadget);
  StartHelper("xev", {"-geometry", "600x500+50+50", "-event", "keyboard", "-name", "CoveringXev"});
  std::string cover;
  const auto above = [&](const std::string& upper, const std::string& lower) {
    const std::vector<std::string> order = StackingOrder(*desktop_);
    const auto u = std::find(order.begin(), order.end(), upper), l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
  };
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        cover = QString::fromStdString(Run("xdotool", {"search", "--name", "CoveringXev"})).trimmed().toStdString();
        return !cover.empty() && above(cover, gadget->WindowId());
      },
      5000))
      << "xev did not come over the gadget";
  const CommandResult second = gadget->Run({});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out + second.err, "");
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return above(gadget->WindowId(), cover); }, 3000))
      << "the gadget stayed beneath the window over it";
  EXPECT_TRUE(Window(*gadget).viewable);
}

TEST_F(GadgetCommandsE2E, QuitEndsTheGadgetWithItsSettingsWritten) {
  GadgetProcess* gadget = StartGadget({});  // no window place in the file yet
  ASSERT_TRUE(gadget);
  ASSERT_EQ(gadget->Setting("FormX"), "<missing>");
  const QRect shown = Window(*gadget).rect;
  const CommandResult run = gadget->Run({"--quit"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(gadget->WaitForExit(20000), 0) << gadget->Output();
  EXPECT_EQ(gadget->Setting("FormX"), std::to_string(shown.x()));
  EXPECT_EQ(gadget->Setting("FormY"), std::to_string(shown.y()));
}

TEST_F(GadgetCommandsE2E, WithNoGadgetACommandSaysSoAndFails) {
  GadgetProcess& idle = NewGadget({});  // its copy of the program, never started
  for (const char* option : {"--toggle", "--quit"}) {
    SCOPED_TRACE(option);
    const CommandResult run = idle.Run({option});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kestomon: no gadget is running\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace kesto::test
