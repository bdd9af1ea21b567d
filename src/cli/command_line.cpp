/*
 * Turns the argument list into a CommandLine in two passes: a first scan decides whether any job
 * option appears at all, and only then does the job parser run. Without a job, the arguments are
 * the gadget's: a --platform x11 or wayland is taken out, and everything else must be Qt's, as
 * checked by FirstNotForQt. With a job, Reader walks every argument, and each must be one of the
 * job options; a second job, a value on a flag, or a render option without --render-skin ends the
 * parse through Fail.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "text/integer_text.h"
#include "text/ui_language.h"

namespace kesto::cli {
namespace {

// Writes `value` only when the text parses and lies within low..high inclusive, so on failure the
// caller's number keeps what it held; `value` may be null to test without storing, and "100001"
// against 0..100000 returns false.
bool IsNumber(const std::string& text, int low, int high, int* value) {
  int number = 0;
  if (!ParseWhole(text, number) || number < low || number > high) return false;
  if (value != nullptr) *value = number;
  return true;
}

// Walks the arguments, taking an option's value from "--name=value" or from
// the next argument.
class Reader {
 public:
  // Keeps a reference to `arguments`, so that vector must outlive the reader.
  explicit Reader(const std::vector<std::string>& arguments) : args_(arguments) {}

  bool AtEnd() const { return next_ >= args_.size(); }
  // The next argument's option name (up to any '='), consuming it.
  std::string TakeOption() {
    // Only a "--" word is split, at its first '=': "--sntp=a=b" gives "--sntp" with the value
    // "a=b", while "-o=x" is returned whole and is then an unknown argument.
    const std::string& arg = args_[next_++];
    const auto equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue_ = arg.substr(equals + 1);
      return arg.substr(0, equals);
    }
    // Clearing here keeps a value left from an earlier "--name=value" from being handed to this
    // option.
    inlineValue_.reset();
    return arg;
  }
  bool HasInlineValue() const { return inlineValue_.has_value(); }
  // An inline value is handed out once; otherwise the next argument is taken whatever it looks
  // like, so in "--values --steps" the word "--steps" becomes the list. Nothing is returned only
  // at the end of the arguments.
  std::optional<std::string> TakeValue() {
    if (inlineValue_) {
      std::string value = *inlineValue_;
      inlineValue_.reset();
      return value;
    }
    if (AtEnd()) return std::nullopt;
    return args_[next_++];
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  std::optional<std::string> inlineValue_;
};

CommandLine Fail(std::string message) {
  CommandLine line;
  line.mode = Mode::Error;
  line.error = std::move(message);
  return line;
}

// The gadget command of "--toggle" and the like; nothing for other options.
std::optional<std::string> GadgetCommandOf(const std::string& option) {
  // A single dash is never a gadget command, and the rest after "--" must equal a command exactly:
  // "--toggle" yields "toggle", while "--toggles" yields nothing.
  if (option.rfind("--", 0) != 0) return std::nullopt;
  for (const char* command : kGadgetCommands)
    if (option.compare(2, std::string::npos, command) == 0) return std::string(command);
  return std::nullopt;
}

// Decides between gadget mode and job mode; the name reaching here is already cut at '=' for "--"
// words, so "--sntp=host" counts as a job.
bool IsJobOption(const std::string& name) {
  return GadgetCommandOf(name).has_value() || name == "-h" || name == "--help" || name == "-V" || name == "--version" ||
         name == "--sntp" || name == "--check-mail" || name == "--check-skin" || name == "--render-skin";
}

// The options Qt's application objects and its X11 platform take from the
// command line, with "-" or "--". They are told apart here, before any
// application object exists: an argument that is neither ours nor Qt's is a
// usage error also where no display is there for Qt to start on.
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb", "-sync"};
// Each of these takes the next argument as its value when written without '='.
constexpr std::string_view kQtOptionsWithValue[] = {"-platform",
                                                    "-platformpluginpath",
                                                    "-platformtheme",
                                                    "-plugin",
                                                    "-qwindowgeometry",
                                                    "-geometry",
                                                    "-qwindowtitle",
                                                    "-title",
                                                    "-qwindowicon",
                                                    "-icon",
                                                    "-session",
                                                    "-style",
                                                    "-stylesheet",
                                                    "-display",
                                                    "-name"};

bool In(const auto& names, std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The first argument Qt would not take, if any.
std::optional<std::string> FirstNotForQt(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // A "--" prefix is cut to one dash, so "--display" is checked as "-display"; the argument
    // returned is still the original text.
    std::string name = arg.rfind("--", 0) == 0 ? arg.substr(1) : arg;
    const auto equals = name.find('=');
    const bool inlineValue = equals != std::string::npos;
    if (inlineValue) name.resize(equals);
    // Flags pass only bare, so "-sync=1" falls through and is returned.
    if (In(kQtFlags, name) && !inlineValue) continue;
    if (name == "-qmljsdebugger" && inlineValue) continue;
    if ((name == "-style" || name == "-stylesheet") && inlineValue) continue;
    // A value option consumes the following argument whatever it is; as the last argument, or with
    // "=value" (other than -style and -stylesheet), it is returned. {"-display", ":1"} passes as a
    // pair, while {"-display"} alone returns "-display".
    if (In(kQtOptionsWithValue, name) && !inlineValue && i + 1 < arguments.size()) {
      ++i;  // its value
      continue;
    }
    return arg;
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool anyJob = false;
  // One job option anywhere switches the whole line to job mode, so "--toggle -display :1" fails
  // on -display instead of handing it to Qt.
  for (const std::string& arg : arguments) {
    // The name of a "--name=value" option; other words whole (the copy is meant).
    // cppcheck-suppress uselessCallsSubstr
    const std::string name = arg.substr(0, arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos);
    if (IsJobOption(name)) anyJob = true;
  }
  if (!anyJob) {
    // The gadget: "--platform x11|wayland" is the window system; Qt's own
    // options (with "-platform NAME" for its plug-in) go to Qt.
    std::vector<std::string> forQt;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& arg = arguments[i];
      std::optional<std::string> value;
      // Only x11 and wayland are taken out; "--platform xcb" stays in forQt as two arguments,
      // which FirstNotForQt reads as Qt's -platform with its value.
      if (arg.rfind("--platform=", 0) == 0)
        value = arg.substr(std::string("--platform=").size());
      else if (arg == "--platform" && i + 1 < arguments.size())
        value = arguments[i + 1];
      if (value && (*value == "x11" || *value == "wayland")) {
        line.windowSystem = *value;
        // The separate value is skipped only for the spaced form; a repeated --platform overwrites
        // windowSystem, so the last one wins.
        if (arg == "--platform") ++i;
        continue;
      }
      forQt.push_back(arg);
    }
    if (const auto unknown = FirstNotForQt(forQt)) return Fail("unknown argument '" + *unknown + "'");
    // What is left, in its order, goes to Qt.
    line.rest = std::move(forQt);
    return line;
  }

  Reader reader(arguments);
  bool outGiven = false, valuesGiven = false, stepsGiven = false;
  // The first job moves the mode away from Gadget; any later job then finds a mode other than
  // Gadget and fails, so "--help --version" is an error.
  const auto setMode = [&](Mode mode) -> bool {
    if (line.mode != Mode::Gadget) return false;
    line.mode = mode;
    return true;
  };
  while (!reader.AtEnd()) {
    const std::string option = reader.TakeOption();
    // Rejects a missing value and an empty one, as in "--sntp=" or "-o ''"; --values skips this
    // and accepts an empty list.
    const auto needValue = [&]() -> std::optional<std::string> {
      auto value = reader.TakeValue();
      if (!value || value->empty()) return std::nullopt;
      return value;
    };
    const bool takesValue = option == "--sntp" || option == "--check-skin" || option == "--render-skin" ||
                            option == "-o" || option == "--output" || option == "--values" || option == "--steps";
    // Checked before dispatch, so "--help=x" fails here; an option that takes a value picks up its
    // inline value through TakeValue below.
    if (!takesValue && reader.HasInlineValue()) return Fail("option " + option + " takes no value");

    if (option == "-h" || option == "--help" || option == "-V" || option == "--version" || option == "--check-mail") {
      const Mode mode = option == "--check-mail"                    ? Mode::CheckMail
                        : (option == "-V" || option == "--version") ? Mode::Version
                                                                    : Mode::Help;
      if (!setMode(mode)) return Fail("only one of the jobs can be asked for at a time");
    } else if (const auto command = GadgetCommandOf(option)) {
      if (!setMode(Mode::GadgetCommand)) return Fail("only one of the jobs can be asked for at a time");
      line.command = *command;
    } else if (option == "--sntp") {
      if (!setMode(Mode::Sntp)) return Fail("only one of the jobs can be asked for at a time");
      const auto value = needValue();
      if (!value) return Fail("--sntp needs a server: HOST or HOST:PORT");
      // SplitHostPort alone decides what a server looks like; the value may be any argument, even
      // one starting with a dash.
      const auto split = SplitHostPort(*value);
      if (!split) return Fail("'" + *value + "' is not HOST or HOST:PORT (a port from 1 to 65535)");
      line.host = split->host;
      line.port = split->port;
    } else if (option == "--check-skin" || option == "--render-skin") {
      if (!setMode(option == "--check-skin" ? Mode::CheckSkin : Mode::RenderSkin))
        return Fail("only one of the jobs can be asked for at a time");
      const auto value = needValue();
      if (!value) return Fail(option + " needs a skin file");
      line.skinPath = *value;
    } else if (option == "-o" || option == "--output") {
      const auto value = needValue();
      if (!value) return Fail(option + " needs a file name");
      line.outPath = *value;
      outGiven = true;
    } else if (option == "--values") {
      const auto value = reader.TakeValue();
      if (!value) return Fail("--values needs a list such as cpu=42,mem_free=1234.5");
      line.values = *value;
      valuesGiven = true;
    } else if (option == "--steps") {
      const auto value = needValue();
      // The range is 0 to 100000 inclusive; without --steps, the default of 1 from CommandLine
      // stays.
      if (!value || !IsNumber(*value, 0, 100000, &line.steps)) return Fail("--steps needs a number from 0 to 100000");
      stepsGiven = true;
    } else {
      // Anything else, Qt's options included, is an error in job mode.
      return Fail("unknown argument '" + option + "'");
    }
  }

  // "--sntp host -o out.png", for example, ends here, because -o came without --render-skin.
  if (line.mode != Mode::RenderSkin && (outGiven || valuesGiven || stepsGiven))
    return Fail("-o, --values and --steps belong to --render-skin");
  if (line.mode == Mode::RenderSkin && !outGiven) return Fail("--render-skin needs -o OUT.png");
  return line;
}

std::string UsageHint() {
  return UiText("kesto::cli::CommandLine", "Try 'kestomon --help' for more information.").toStdString();
}

std::string HelpText() {
  // The options listed here follow what ParseCommandLine accepts, and the exit statuses match
  // kExitOk, kExitFailed and kExitUsage.
  return UiText("kesto::cli::CommandLine",
                "Usage: kestomon [OPTION]\n"
                "A skinnable desktop gadget showing CPU, memory, swap, network and mail.\n"
                "Without options the gadget starts (one per user); when it runs already,\n"
                "it is shown.\n"
                "\n"
                "  -h, --help                 show this help and exit\n"
                "      --platform x11|wayland the gadget's window as an X11 window (on\n"
                "                             XWayland in a Wayland session) or as a layer\n"
                "                             surface of the Wayland desktop; by default the\n"
                "                             layer surface where the compositor offers one\n"
                "  -V, --version              show the version and exit\n"
                "      --sntp HOST[:PORT]     ask an SNTP server for the time and print the\n"
                "                             clock error (the clock is never set)\n"
                "      --check-mail           check the mailbox of the settings file once\n"
                "      --check-skin FILE.xml  check a skin and print every problem as\n"
                "                             FILE:LINE: message (exit 1 when there are any)\n"
                "      --render-skin FILE.xml -o OUT.png [--values LIST] [--steps N]\n"
                "                             draw a skin's window into a PNG file; LIST sets\n"
                "                             values such as cpu=42,mem_free=1234.5 (others\n"
                "                             are 0), N refreshes are drawn (default 1)\n"
                "\n"
                "Commands to the running gadget (for key bindings of the desktop):\n"
                "      --toggle               hide the window, or show it when hidden\n"
                "      --show, --hide         show or hide the window\n"
                "      --optimise             free memory as the optimise hot key does\n"
                "      --tcp-list             open the list of TCP connections\n"
                "      --set-time             set the clock from the SNTP server\n"
                "      --settings             open the settings\n"
                "      --quit                 end the gadget (its settings are saved)\n"
                "\n"
                "Value names: sys, user, gdi, cpu, swap (percent), mem_free, mem_usage,\n"
                "mem_total (MB), net_in, net_out (KiB/s), mail (messages).\n"
                "\n"
                "Exit status: 0 on success, 1 when a check fails or no gadget is running,\n"
                "2 for a wrong command line.\n")
      .toStdString();
}

}  // namespace kesto::cli
