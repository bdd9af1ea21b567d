/*
 * Reads the whole text through ProcTextFile on each call and hands it to the parser, giving
 * nothing when the file cannot be read.
 */
#include "probes/linux/attribute_reader.h"

namespace kesto::proc {

AttributeReader::AttributeReader(std::string path, Parse parse, std::optional<double> fullScale, std::size_t limit)
    : file_(std::move(path), limit), parse_(std::move(parse)), fullScale_(fullScale) {}

std::optional<double> AttributeReader::Read(std::uint32_t /*tickMs*/) {
  const auto text = file_.Read();
  if (!text) return std::nullopt;
  return parse_(*text);
}

}  // namespace kesto::proc
