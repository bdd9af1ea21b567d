#pragma once
// The exception of the socket layer: thrown only where no OnError handler can
// take the message (before one could be assigned, or when none is).
#include <stdexcept>
#include <string>

namespace kesto {

class ESocketException : public std::runtime_error {
 public:
  explicit ESocketException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kesto
