#pragma once
// Keeping the gadget's resident memory to what it uses while it runs.
#include <cstdint>
#include <string>

namespace kesto {

// glibc gives each thread that allocates its own heap (an "arena"), which
// keeps its pages after the thread is gone. The gadget's threads (the X event
// reader, the D-Bus connection, host lookups, Qt's image workers) allocate
// little and seldom, so they share the main heap. A limit the user set with
// MALLOC_ARENA_MAX or GLIBC_TUNABLES stays in force. Call before any thread starts.
void ShareOneMallocArena();

// Unmaps the pages of files that the process does not need mapped now (see
// file_mappings.h) and hands free heap pages back to the system. What the
// gadget still uses is mapped again, from the page cache, the next time it
// runs. Returns the KiB that were resident in the released file mappings.
std::uint64_t ReleaseUnusedPages(const std::string& smapsPath = "/proc/self/smaps");

}  // namespace kesto
