#pragma once
// How far the local clock is from the server's, in the words the time
// command's boxes show.
#include <string>

namespace kesto {

// clockError: seconds the local clock is behind the server (negative: ahead).
// Shown to the millisecond, which is what one SNTP exchange can tell.
std::string ClockDifferenceText(double clockError);

}  // namespace kesto
