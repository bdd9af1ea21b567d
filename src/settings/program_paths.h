#pragma once
#include <string>

namespace kesto {
// The running executable's full path (from /proc/self/exe).
std::string ProgramPath();
// Its folder, with a trailing '/'.
std::string ProgramFolder();
}  // namespace kesto
