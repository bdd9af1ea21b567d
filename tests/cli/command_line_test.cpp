// Reading the command line: which job, its values, and the mistakes a user
// makes, each with the message that tells what is wrong.
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace kesto::cli {
namespace {

// Each row parses its arguments and checks all seven fields, so a field the row leaves "" must
// come out empty. steps is 1 in every row without --steps. "host:port" is split at the colon, and
// "--name=value" reads the same as "--name value".
TEST(CommandLine, EachJobWithItsValues) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    Mode mode;
    std::string host, port, skin, out, values;
    int steps;
  } const rows[] = {
      {"no arguments: the gadget", {}, Mode::Gadget, "", "", "", "", "", 1},
      {"help", {"--help"}, Mode::Help, "", "", "", "", "", 1},
      {"short help", {"-h"}, Mode::Help, "", "", "", "", "", 1},
      {"version", {"--version"}, Mode::Version, "", "", "", "", "", 1},
      {"sntp host", {"--sntp", "ntp.example.org"}, Mode::Sntp, "ntp.example.org", "", "", "", "", 1},
      {"sntp host:port", {"--sntp", "127.0.0.1:10123"}, Mode::Sntp, "127.0.0.1", "10123", "", "", "", 1},
      {"sntp with =", {"--sntp=localhost:123"}, Mode::Sntp, "localhost", "123", "", "", "", 1},
      {"check mail", {"--check-mail"}, Mode::CheckMail, "", "", "", "", "", 1},
      {"check skin", {"--check-skin", "a b/skin.xml"}, Mode::CheckSkin, "", "", "a b/skin.xml", "", "", 1},
      {"render, options in any order",
       {"--steps", "3", "-o", "out.png", "--render-skin", "s.xml", "--values", "cpu=4"},
       Mode::RenderSkin,
       "",
       "",
       "s.xml",
       "out.png",
       "cpu=4",
       3},
      {"render with an empty value list",
       {"--render-skin=s.xml", "--output=o.png", "--values="},
       Mode::RenderSkin,
       "",
       "",
       "s.xml",
       "o.png",
       "",
       1},
  };
  // On a mode mismatch, the parser's own error is printed too, so a failure shows why the line was
  // refused.
  for (const Row& row : rows) {
    const CommandLine line = ParseCommandLine(row.args);
    EXPECT_EQ(line.mode, row.mode) << row.name << ": " << line.error;
    EXPECT_EQ(line.host, row.host) << row.name;
    EXPECT_EQ(line.port, row.port) << row.name;
    EXPECT_EQ(line.skinPath, row.skin) << row.name;
    EXPECT_EQ(line.outPath, row.out) << row.name;
    EXPECT_EQ(line.values, row.values) << row.name;
    EXPECT_EQ(line.steps, row.steps) << row.name;
  }
}

// Arguments that name no job leave the mode at Gadget and are handed on whole, in their order,
// through rest.
TEST(CommandLine, ArgumentsOfNoJobAreLeftToQt) {
  const CommandLine line = ParseCommandLine({"-display", ":1", "-platform", "xcb"});
  EXPECT_EQ(line.mode, Mode::Gadget);
  EXPECT_EQ(line.rest, (std::vector<std::string>{"-display", ":1", "-platform", "xcb"}));
}

// "--platform x11|wayland" chooses the window system and never reaches Qt,
// which would take it as the name of its plug-in; another value is Qt's.
TEST(CommandLine, PlatformX11OrWaylandIsTheWindowSystem) {
  // Only the two-dash form with the value x11 or wayland is taken as the window system and removed
  // from rest. Other values, and the one-dash form even with wayland, stay in rest unchanged.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* windowSystem;
    std::vector<std::string> rest;
  } const rows[] = {
      {"x11", {"--platform", "x11"}, "x11", {}},
      {"wayland with =", {"--platform=wayland"}, "wayland", {}},
      {"beside Qt's options",
       {"-style", "fusion", "--platform", "wayland", "-reverse"},
       "wayland",
       {"-style", "fusion", "-reverse"}},
      {"Qt's plug-in name", {"--platform", "offscreen"}, "", {"--platform", "offscreen"}},
      {"Qt's one-dash form", {"-platform", "wayland"}, "", {"-platform", "wayland"}},
      {"none", {}, "", {}},
  };
  for (const Row& row : rows) {
    const CommandLine line = ParseCommandLine(row.args);
    EXPECT_EQ(line.mode, Mode::Gadget) << row.name;
    EXPECT_EQ(line.windowSystem, row.windowSystem) << row.name;
    EXPECT_EQ(line.rest, row.rest) << row.name;
  }
  // Without its value it is Qt's option without its value: a mistake.
  EXPECT_EQ(ParseCommandLine({"--platform"}).mode, Mode::Error);
}

// Qt's own options, in the forms Qt reads, are the gadget's; anything else is
// a mistake found before Qt starts.
TEST(CommandLine, ArgumentsOfNoJobAreQtsOrAMistake) {
  // A null error means the row must be accepted as the gadget. Any other row must fail with
  // exactly that text.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // nullptr: the gadget
  } const rows[] = {
      {"options with values", {"-style", "fusion", "-geometry", "10x10", "-name", "k"}, nullptr},
      {"with two dashes", {"--platform", "offscreen", "--reverse"}, nullptr},
      {"style written with =", {"-style=fusion", "-stylesheet=a.qss"}, nullptr},
      {"a value that looks like an option", {"-title", "--bogus"}, nullptr},
      {"unknown option", {"--fast"}, "unknown argument '--fast'"},
      {"unknown after Qt's", {"-platform", "xcb", "--chek-skin"}, "unknown argument '--chek-skin'"},
      {"a bare word", {"skin.xml"}, "unknown argument 'skin.xml'"},
      {"Qt's option without its value", {"-display"}, "unknown argument '-display'"},
      {"a flag given a value", {"-reverse=1"}, "unknown argument '-reverse=1'"},
  };
  for (const Row& row : rows) {
    const CommandLine line = ParseCommandLine(row.args);
    // The outcome is all or nothing: an accepted line passes every argument on in rest, while a
    // refused one passes none. In "-title --bogus", the value taken by a Qt option is not checked
    // as an option.
    EXPECT_EQ(line.mode, row.error == nullptr ? Mode::Gadget : Mode::Error) << row.name;
    EXPECT_EQ(line.error, row.error == nullptr ? "" : row.error) << row.name;
    EXPECT_EQ(line.rest, row.error == nullptr ? row.args : std::vector<std::string>{}) << row.name;
  }
}

// A port that is not a number, a port outside 1..65535 (0 and 65536 here), and an empty host all
// give one message that quotes the argument. --steps accepts 0..100000, so -1 and "x" fail alike.
// Render options given with another job are an error, not ignored.
TEST(CommandLine, MistakesAreErrorsThatSayWhat) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  } const rows[] = {
      {"two jobs", {"--version", "--check-mail"}, "only one of the jobs can be asked for at a time"},
      {"sntp without a server", {"--sntp"}, "--sntp needs a server: HOST or HOST:PORT"},
      {"port not a number", {"--sntp", "host:ntp"}, "'host:ntp' is not HOST or HOST:PORT (a port from 1 to 65535)"},
      {"port 0", {"--sntp", "host:0"}, "'host:0' is not HOST or HOST:PORT (a port from 1 to 65535)"},
      {"port too big", {"--sntp", "host:65536"}, "'host:65536' is not HOST or HOST:PORT (a port from 1 to 65535)"},
      {"empty host", {"--sntp", ":123"}, "':123' is not HOST or HOST:PORT (a port from 1 to 65535)"},
      {"skin file missing", {"--check-skin"}, "--check-skin needs a skin file"},
      {"render without output", {"--render-skin", "s.xml"}, "--render-skin needs -o OUT.png"},
      {"steps not a number",
       {"--render-skin", "s.xml", "-o", "o.png", "--steps", "x"},
       "--steps needs a number from 0 to 100000"},
      {"negative steps",
       {"--render-skin", "s.xml", "-o", "o.png", "--steps", "-1"},
       "--steps needs a number from 0 to 100000"},
      {"render options without render",
       {"--check-skin", "s.xml", "-o", "o.png"},
       "-o, --values and --steps belong to --render-skin"},
      {"unknown option beside a job", {"--version", "--verbose"}, "unknown argument '--verbose'"},
      {"value given to a flag", {"--check-mail=now"}, "option --check-mail takes no value"},
  };
  // Every row must end in Mode::Error, with the message compared exactly.
  for (const Row& row : rows) {
    const CommandLine line = ParseCommandLine(row.args);
    EXPECT_EQ(line.mode, Mode::Error) << row.name;
    EXPECT_EQ(line.error, row.error) << row.name;
  }
}

// Each "--word" from the list becomes Mode::GadgetCommand, with the word without its dashes as the
// command. Two commands, a command with a job, a value, a Qt option beside it, one dash, or a
// misspelling are all errors.
TEST(CommandLine, GadgetCommandsNameTheirWordAndAreListedInTheHelp) {
  struct Row {
    std::vector<std::string> args;
    const char* command;  // nullptr: the error below
    const char* error;
  } const rows[] = {
      {{"--toggle"}, "toggle", ""},
      {{"--show"}, "show", ""},
      {{"--hide"}, "hide", ""},
      {{"--optimise"}, "optimise", ""},
      {{"--tcp-list"}, "tcp-list", ""},
      {{"--set-time"}, "set-time", ""},
      {{"--settings"}, "settings", ""},
      {{"--quit"}, "quit", ""},
      {{"--toggle", "--hide"}, nullptr, "only one of the jobs can be asked for at a time"},
      {{"--quit", "--check-mail"}, nullptr, "only one of the jobs can be asked for at a time"},
      {{"--quit=now"}, nullptr, "option --quit takes no value"},
      {{"--toggle", "-display", ":1"}, nullptr, "unknown argument '-display'"},
      {{"-toggle"}, nullptr, "unknown argument '-toggle'"},
      {{"--optimize"}, nullptr, "unknown argument '--optimize'"},
      {{"--quitt"}, nullptr, "unknown argument '--quitt'"},
  };
  for (const Row& row : rows) {
    const CommandLine line = ParseCommandLine(row.args);
    // The first argument names the row in failure output; every row has at least one.
    const std::string name = row.args.front();
    EXPECT_EQ(line.mode, row.command != nullptr ? Mode::GadgetCommand : Mode::Error) << name;
    EXPECT_EQ(line.command, row.command != nullptr ? row.command : "") << name;
    EXPECT_EQ(line.error, row.error) << name;
  }
  // Every entry of kGadgetCommands must appear in the help as "--" followed by its word, so a new
  // command cannot be left out of the help.
  const std::string help = HelpText();
  for (const char* command : kGadgetCommands)
    EXPECT_NE(help.find(std::string("--") + command), std::string::npos) << command;
}

}  // namespace
}  // namespace kesto::cli
