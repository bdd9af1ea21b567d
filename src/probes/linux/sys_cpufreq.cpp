/*
 * Opens a sensor of the CPUs' mean frequency in MHz, and counts the online CPUs. OpenFrequency
 * looks once through each numbered cpu folder, keeping the scaling_cur_freq path of every CPU not
 * marked offline that has one, and the highest cpuinfo_max_freq as the full scale. CpufreqReader
 * then rereads the kept files on each Read and averages whatever parses. Only when no CPU has such
 * a file is /proc/cpuinfo tried once; if one of its "cpu MHz" lines parses, the file goes to an
 * AttributeReader that parses it again on every read.
 */
#include "probes/linux/sys_cpufreq.h"

#include <algorithm>
#include <vector>

#include "probes/linux/attribute_reader.h"
#include "probes/linux/proc_file.h"
#include "probes/linux/sensor_text.h"
#include "probes/linux/sys_folder.h"
#include "probes/sensor_arithmetic.h"

namespace kesto::proc {
namespace {

constexpr std::size_t kAttributeLimit = 4096;
// /proc/cpuinfo runs to about 1.5 KiB per logical CPU.
constexpr std::size_t kCpuinfoLimit = std::size_t{4} << 20;
constexpr double kKHzPerMHz = 1000.0;

// Zero or a negative kHz value gives nothing rather than a frequency; "2599998" kHz becomes
// 2599.998 MHz.
std::optional<double> ParseKHzAsMHz(std::string_view text) {
  const auto kHz = ParseAttributeInteger(text);
  if (!kHz || *kHz <= 0) return std::nullopt;
  return static_cast<double>(*kHz) / kKHzPerMHz;
}

class CpufreqReader final : public SensorReader {
 public:
  CpufreqReader(const std::vector<std::string>& files, std::optional<double> fullScale) : fullScale_(fullScale) {
    // One ProcTextFile per path, made here once rather than on every Read.
    for (const std::string& path : files) files_.push_back(std::make_unique<ProcTextFile>(path, kAttributeLimit));
  }

  // The mean over the CPUs read this time: one taken offline since loses
  // its cpufreq folder and drops out.
  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    double sum = 0;
    int count = 0;
    for (const auto& file : files_) {
      const auto text = file->Read();
      const auto mhz = text ? ParseKHzAsMHz(*text) : std::nullopt;
      if (!mhz) continue;
      sum += *mhz;
      ++count;
    }
    // Nothing when no CPU gave a positive frequency this time, rather than a mean of zero.
    if (count == 0) return std::nullopt;
    return sum / count;
  }
  std::optional<double> FullScale() const override { return fullScale_; }

 private:
  std::vector<std::unique_ptr<ProcTextFile>> files_;
  std::optional<double> fullScale_;
};

}  // namespace

std::optional<std::uint32_t> OnlineCpuCount(const std::string& sys) {
  const auto list = ReadAttribute(sys + "/devices/system/cpu/online");
  if (!list) return std::nullopt;
  return CpuListCount(*list);
}

std::unique_ptr<SensorReader> OpenFrequency(const std::string& proc, const std::string& sys) {
  const std::string root = sys + "/devices/system/cpu/";
  std::vector<std::string> files;
  std::optional<double> highest;
  for (const NumberedEntry& cpu : NumberedEntries(root, "cpu")) {
    const std::string folder = root + cpu.name + "/";
    // cpu0 often has no `online` file: it cannot be taken offline.
    if (ReadAttribute(folder + "online").value_or("1") == "0") continue;
    const std::string current = folder + "cpufreq/scaling_cur_freq";
    if (!PathExists(current)) continue;
    files.push_back(current);
    if (const auto text = ReadAttribute(folder + "cpufreq/cpuinfo_max_freq"))
      if (const auto max = ParseKHzAsMHz(*text)) highest = std::max(highest.value_or(0.0), *max);
  }
  if (!files.empty()) return std::make_unique<CpufreqReader>(files, highest);

  const std::string cpuinfo = proc + "/cpuinfo";
  // Whether cpuinfo tells a frequency at all (ARM machines do not).
  ProcTextFile probe(cpuinfo, kCpuinfoLimit);
  const auto text = probe.Read();
  // The probe is read once only to decide: nullptr when cpuinfo cannot be read or has no complete
  // "cpu MHz" line that parses.
  if (!text || !ParseCpuinfoMeanMHz(*text)) return nullptr;
  return std::make_unique<AttributeReader>(cpuinfo, ParseCpuinfoMeanMHz, std::nullopt, kCpuinfoLimit);
}

}  // namespace kesto::proc
