#pragma once
// The process's mappings that hold nothing but pages of files as they are on
// disk: library code and read-only data, mapped fonts and locale tables.
// The dynamic linker reads the symbol and relocation tables of every library
// once, at start-up, and the start-up runs code that never runs again; those
// pages stay mapped (and counted as resident) until something unmaps them.
// Unmapping them loses nothing: the file still holds every byte, and a page
// that is used again is mapped again from the page cache.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kesto {

struct MappedRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  std::uint64_t residentKiB = 0;

  bool operator==(const MappedRange&) const = default;
};

// From the text of /proc/PID/smaps: the mappings with resident pages that can
// be unmapped and mapped again without a byte changing. That is a regular
// file's mapping that nobody can write to (no write permission) and that holds
// no private copies of pages (the linker writes relocations into a library's
// data and then makes it read-only: such a mapping keeps "Anonymous" pages
// that exist nowhere else). Locked mappings and device mappings are left as
// they are, and so is a mapping whose lines do not all parse or whose block is
// cut off before its last line (VmFlags).
std::vector<MappedRange> PristineFileMappings(std::string_view smaps);

}  // namespace kesto
