// The program's own answers to --help, --version and a wrong command line.
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/run_program.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::RunProgram;

// Each form runs the built binary. It must exit 0 with its text on standard output and nothing on
// standard error.
TEST(ProgramCommandLine, HelpAndVersionPrintAndEndAtOnce) {
  struct Row {
    const char* name;
    QStringList args;
    std::string out;
  } const rows[] = {
      {"--version", {"--version"}, "Kestomon 1.30beta2\n"},
      {"-V", {"-V"}, "Kestomon 1.30beta2\n"},
      {"--help", {"--help"}, cli::HelpText()},
      {"-h", {"-h"}, cli::HelpText()},
  };
  for (const Row& row : rows) {
    const auto run = RunProgram(row.args);
    EXPECT_EQ(run.exitCode, 0) << row.name;
    EXPECT_EQ(run.out, row.out) << row.name;
    EXPECT_EQ(run.err, "") << row.name;
  }
  const std::string help = cli::HelpText();
  // Besides matching HelpText, the help must name each job in the form it is written on the
  // command line.
  for (const char* option : {"--sntp HOST[:PORT]", "--check-mail", "--check-skin FILE.xml", "--render-skin FILE.xml"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

// A refused command line ends with exit code 2 and prints only to standard error. Parse errors add
// the "Try 'kestomon --help'" line; the row for the bad value list expects no such line.
TEST(ProgramCommandLine, AWrongCommandLineSaysWhatAndEndsWithTwo) {
  struct Row {
    const char* name;
    QStringList args;
    std::string err;
  } const rows[] = {
      {"unknown option beside a job",
       {"--check-skin", "x.xml", "--fast"},
       "kestomon: unknown argument '--fast'\nTry 'kestomon --help' for more information.\n"},
      {"bad port",
       {"--sntp", "localhost:99999"},
       "kestomon: 'localhost:99999' is not HOST or HOST:PORT (a port from 1 to 65535)\n"
       "Try 'kestomon --help' for more information.\n"},
      {"bad value list",
       {"--render-skin", KESTO_SKINS "/default/default.xml", "-o", "/dev/null", "--values", "cpu=x"},
       "kestomon: --values: 'x' is not a number (cpu)\n"},
  };
  for (const Row& row : rows) {
    const auto run = RunProgram(row.args);
    EXPECT_EQ(run.exitCode, 2) << row.name;
    EXPECT_EQ(run.out, "") << row.name;
    EXPECT_EQ(run.err, row.err) << row.name;
  }
}

// The time check's failures say what happened and what to do. The unknown
// name has a label over 63 characters, which the system's resolver refuses
// without asking a name server.
TEST(ProgramCommandLine, AFailedTimeCheckSaysWhatHappenedAndWhatToDo) {
  // The first label is 64 characters long, one over the 63 allowed, and .invalid is the top-level
  // name reserved to never resolve.
  const std::string unknown = std::string(64, 't') + ".invalid";
  const auto run = RunProgram({"--sntp", QString::fromStdString(unknown)});
  EXPECT_EQ(run.exitCode, 1);
  // A failed time check exits with 1 and prints its message on standard output, not standard
  // error.
  EXPECT_EQ(run.out, "Error: Cannot find the time server \"" + unknown +
                         "\": Name or service not known. Check the server name in Settings → Clock.\n");
}

TEST(ProgramCommandLine, AnArgumentNeitherOursNorQtsStopsTheGadgetBeforeItShows) {
  // Pointing XDG_RUNTIME_DIR at a fresh folder gives the run its own lock.
  // QT_QPA_PLATFORM=offscreen keeps any window off screen.
  test::TempDir runtime;  // a lock of its own, so no other gadget can answer for it
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // "-platform offscreen" is Qt's option and is accepted, but the misspelled job beside it is not,
  // so the run must end with 2 before the gadget starts.
  const auto run = RunProgram({"-platform", "offscreen", "--chek-skin"}, test::ProgramBinary(), environment);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kestomon: unknown argument '--chek-skin'\nTry 'kestomon --help' for more information.\n");
}

// A window system asked for where there is none ends the start with the
// reason, before anything shows.
TEST(ProgramCommandLine, AWindowSystemThatIsNotThereIsAnError) {
  struct Row {
    const char* platform;
    const char* err;
  } const rows[] = {
      {"x11", "kestomon: --platform x11 needs an X display, and DISPLAY is not set\n"},
      {"wayland", "kestomon: --platform wayland needs a Wayland session, and WAYLAND_DISPLAY is not set\n"},
  };
  for (const Row& row : rows) {
    // Each row gets a fresh lock folder. With both DISPLAY and WAYLAND_DISPLAY removed, neither
    // window system can be found, and the start must end with 1.
    test::TempDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    const auto run = RunProgram({"--platform", row.platform}, test::ProgramBinary(), environment);
    EXPECT_EQ(run.exitCode, 1) << row.platform;
    EXPECT_EQ(run.err, row.err) << row.platform;
  }
}

// The command line speaks the interface's language: KESTOMON_LANG, then the
// locale (the settings file's choice is tested with the start in tests/core).
TEST(ProgramCommandLine, MessagesFollowTheLanguageChoice) {
  // An empty kestomonLang is still inserted, so RunProgram's English default does not apply and
  // LANG decides.
  struct Row {
    const char* name;
    const char* kestomonLang;  // "" counts as unset
    const char* lang;
    std::string missingSkin;  // --check-skin's line for a file that is not there
    std::string helpStart;
    std::string err;
  } const rows[] = {
      {"KESTOMON_LANG=ja", "ja", "C", "/nonexistent/k.xml: ファイル /nonexistent/k.xml は開けません\n",
       "使い方: kestomon [オプション]\n", ""},
      {"KESTOMON_LANG=en beats a Japanese locale", "en", "ja_JP.UTF-8",
       "/nonexistent/k.xml: The file /nonexistent/k.xml cannot be opened\n", "Usage: kestomon [OPTION]\n", ""},
      {"a Japanese locale", "", "ja_JP.UTF-8", "/nonexistent/k.xml: ファイル /nonexistent/k.xml は開けません\n",
       "使い方: kestomon [オプション]\n", ""},
      {"an English locale", "", "en_US.UTF-8", "/nonexistent/k.xml: The file /nonexistent/k.xml cannot be opened\n",
       "Usage: kestomon [OPTION]\n", ""},
      {"an unknown KESTOMON_LANG is ignored, once", "french", "ja_JP.UTF-8",
       "/nonexistent/k.xml: ファイル /nonexistent/k.xml は開けません\n", "使い方: kestomon [オプション]\n",
       "kestomon: KESTOMON_LANG=french is neither \"en\" nor \"ja\"; ignored\n"},
  };
  for (const Row& row : rows) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables would take precedence over LANG, so they are removed to leave LANG as the
    // only locale setting.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.remove(name);
    environment.insert("KESTOMON_LANG", row.kestomonLang);
    environment.insert("LANG", row.lang);
    // A skin path that does not exist gives one line in the chosen language and exit 1. An unknown
    // KESTOMON_LANG adds its warning to standard error exactly once, and that warning is itself in
    // English.
    const auto check = RunProgram({"--check-skin", "/nonexistent/k.xml"}, test::ProgramBinary(), environment);
    EXPECT_EQ(check.exitCode, 1) << row.name;
    EXPECT_EQ(check.out, row.missingSkin) << row.name;
    EXPECT_EQ(check.err, row.err) << row.name;
    const auto help = RunProgram({"--help"}, test::ProgramBinary(), environment);
    // Only the start of the help is compared: enough to tell its language.
    EXPECT_EQ(help.out.substr(0, row.helpStart.size()), row.helpStart) << row.name;
  }
}

}  // namespace
}  // namespace kesto
