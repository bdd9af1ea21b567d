#pragma once
// The program's command line: without arguments it is the gadget; with one of
// the options below it does one job for the console (a network check, a skin
// check or picture, a command to the running gadget) and exits. Arguments the options do not know are left to
// Qt in gadget mode (-display, -platform and the like); whatever Qt does not
// take either is an error.
#include <optional>
#include <string>
#include <vector>

#include "net/host_port.h"

namespace kesto::cli {

inline constexpr const char* kVersionText = "Kestomon 1.30beta2";

// Exit codes of the console jobs.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the check found problems or the server did not answer
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

enum class Mode { Gadget, Help, Version, Sntp, CheckMail, CheckSkin, RenderSkin, GadgetCommand, Error };

// The commands a running gadget takes from another process ("kestomon
// --toggle" sends "toggle"), in the order --help lists them.
inline constexpr const char* kGadgetCommands[] = {"toggle",   "show",     "hide",     "optimise",
                                                  "tcp-list", "set-time", "settings", "quit"};

struct CommandLine {
  Mode mode = Mode::Gadget;
  std::string error;              // Mode::Error: what is wrong, one line
  std::string host;               // --sntp
  std::string port;               // --sntp; empty for the default
  std::string command;            // Mode::GadgetCommand: one of kGadgetCommands
  std::string skinPath;           // --check-skin, --render-skin
  std::string outPath;            // --render-skin -o
  std::string values;             // --render-skin --values, as written
  int steps = 1;                  // --render-skin --steps
  std::string windowSystem;       // gadget mode: "x11", "wayland", or empty for the session's choice
  std::vector<std::string> rest;  // gadget mode: left for Qt
};

// `arguments` excludes the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// --sntp takes its server as the settings dialog does (net/host_port.h).
using kesto::HostPort;
using kesto::SplitHostPort;

std::string HelpText();
// The line that sends a lost user to --help, after an error.
std::string UsageHint();

}  // namespace kesto::cli
