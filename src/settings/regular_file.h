#pragma once
// Reading a file that strangers may have put in place: it is opened without
// blocking, so a FIFO under its name cannot hang the program, and read only
// when it is a regular file.
#include <cstddef>
#include <functional>
#include <string>

namespace kesto {

enum class RegularFileRead {
  whole,    // every byte went to the callback
  missing,  // nothing under the name
  failed,   // there, but no regular file, or it could not be read whole
};

// Hands the file's bytes to `take` in chunks, in order.
RegularFileRead ReadRegularFile(const std::string& path,
                                const std::function<void(const char* bytes, std::size_t size)>& take);

}  // namespace kesto
