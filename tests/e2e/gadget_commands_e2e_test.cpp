// Commands to the running gadget from another process, as a key binding of
// the desktop sends them ("kestomon --toggle"), seen from outside on a real X
// desktop: the window's mapped state, the gadget's end and its settings file.
#include <gtest/gtest.h>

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
