/*
 * Parses the sensor words a skin or the tray writes into a SensorName, and writes them back as
 * text. One table pairs each word with its kind and the rule for what may follow a colon; CPU
 * cores are matched apart, by number. Parsing trims blanks, splits at the first colon and checks
 * the argument against the word's rule.
 */
#include "probes/sensor_name.h"

#include <array>

#include "text/integer_text.h"
#include "text/text_util.h"

namespace kesto {
namespace {

// What follows a word's colon.
enum class Argument {
  none,       // the word stands alone
  optional,   // temp: a label, or none for the CPU package
  path,       // disk_used: an absolute path, required
  interface,  // net_in, net_out: an interface name, required
};

struct Word {
  std::string_view text;
  SensorKind kind;
  Argument argument;
};

// SensorNameText uses the first entry of a kind, so each kind must appear once here; the words are
// lower case because that is how they are written back.
constexpr std::array<Word, 14> kWords = {{
    {"freq", SensorKind::freq, Argument::none},
    {"temp", SensorKind::temp, Argument::optional},
    {"battery", SensorKind::battery, Argument::none},
    {"ac", SensorKind::ac, Argument::none},
    {"disk_used", SensorKind::diskUsed, Argument::path},
    {"disk_read", SensorKind::diskRead, Argument::none},
    {"disk_write", SensorKind::diskWrite, Argument::none},
    {"load1", SensorKind::load1, Argument::none},
    {"load5", SensorKind::load5, Argument::none},
    {"load15", SensorKind::load15, Argument::none},
    {"procs", SensorKind::procs, Argument::none},
    {"uptime_h", SensorKind::uptimeHours, Argument::none},
    {"net_in", SensorKind::netIn, Argument::interface},
    {"net_out", SensorKind::netOut, Argument::interface},
}};

bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The kernel's rule for an interface name: at most 15 bytes, no slash, no
// blank, and neither "." nor "..". A colon is refused too: /proc/net/dev
// ends the name at the first one.
bool IsInterfaceName(std::string_view name) {
  if (name.empty() || name.size() > 15 || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || c == ':' || c == ' ' || c == '\t') return false;
  return true;
}

bool ArgumentFits(Argument rule, std::string_view argument, bool hasColon) {
  // The length and control-character checks apply to every word, whatever its rule.
  if (argument.size() > kMaxSensorArgument || HasControlCharacter(argument)) return false;
  switch (rule) {
    // A word that takes no argument refuses even an empty one: "freq:" gives nothing.
    case Argument::none: return !hasColon;
    // "temp" alone means the CPU package, but "temp:" with nothing after it is refused.
    case Argument::optional: return !hasColon || !argument.empty();
    // Only an absolute path: "disk_used:/home" passes, "disk_used:home" does not.
    case Argument::path: return hasColon && !argument.empty() && argument.front() == '/';
    case Argument::interface: return hasColon && IsInterfaceName(argument);
  }
  return false;
}

// "cpu0" ... "cpu4095", written without leading zeros.
std::optional<std::uint32_t> CoreNumber(std::string_view word) {
  constexpr std::string_view prefix = "cpu";
  // Plain "cpu" is too short to be a core; no table word matches it either, so it parses to
  // nothing.
  if (word.size() <= prefix.size() || !EqualsNoCase(word.substr(0, prefix.size()), prefix)) return std::nullopt;
  const std::string_view digits = word.substr(prefix.size());
  // Refusing leading zeros gives each core one spelling: "cpu7" parses, "cpu07" does not.
  if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
  std::uint32_t core = 0;
  if (!ParseWhole(digits, core) || core > kMaxSensorCore) return std::nullopt;
  return core;
}

}  // namespace

std::optional<SensorName> ParseSensorName(std::string_view text) {
  text = TrimBlanks(text);
  const std::size_t colon = text.find(':');
  const bool hasColon = colon != std::string_view::npos;
  const std::string_view word = text.substr(0, colon);
  // Only the first colon splits, so the argument may hold further colons, as a path may; an
  // interface name refuses them.
  const std::string_view argument = hasColon ? text.substr(colon + 1) : std::string_view();

  if (const auto core = CoreNumber(word)) {
    // A core number takes no argument.
    if (hasColon) return std::nullopt;
    return SensorName{SensorKind::cpuCore, *core, {}};
  }
  for (const Word& entry : kWords) {
    if (!EqualsNoCase(word, entry.text)) continue;
    if (!ArgumentFits(entry.argument, argument, hasColon)) return std::nullopt;
    // The argument is copied as written; core stays 0 for every kind but cpuCore.
    return SensorName{entry.kind, 0, std::string(argument)};
  }
  return std::nullopt;
}

std::optional<double> NaturalFullScale(SensorKind kind) {
  switch (kind) {
    case SensorKind::cpuCore:
    case SensorKind::temp:
    case SensorKind::battery:
    case SensorKind::diskUsed: return 100.0;
    case SensorKind::ac: return 1.0;
    default: return std::nullopt;
  }
}

std::string SensorNameText(const SensorName& name) {
  if (name.kind == SensorKind::cpuCore) return "cpu" + std::to_string(name.core);
  for (const Word& entry : kWords) {
    if (entry.kind != name.kind) continue;
    std::string text(entry.text);
    if (!name.argument.empty()) text += ":" + name.argument;
    return text;
  }
  // A kind missing from the table gives an empty string.
  return {};
}

}  // namespace kesto
