#pragma once
// A skin author's check: reads a skin file the way the gadget does, but goes
// on after the first fault and tells every problem with its line. It reports
// what the gadget would refuse (pictures that cannot be read, numbers that
// are not numbers), what it would silently leave out (elements missing their
// data, unknown names), and what would look wrong (glyphs of another size
// than "1.bmp", widgets reaching outside the background).
#include <ostream>
#include <string>
#include <vector>

namespace kesto::cli {

struct SkinProblem {
  int line = 0;  // 1-based; 0 when the problem has no line (the whole file)
  std::string message;
};

std::vector<SkinProblem> CheckSkin(const std::string& path);

// Prints each problem as "FILE:LINE: message" (or "FILE: message") and
// returns the exit code: 0 for a clean skin, 1 otherwise. The skin at
// `realPath` is checked; FILE is `path`, as the user wrote it.
int PrintSkinCheck(const std::string& path, const std::string& realPath, std::ostream& out);

}  // namespace kesto::cli
