#pragma once
// EComponentError: a desktop component that cannot be placed where it was
// asked to be (wrong owner, one too many) refuses to be created with this.
#include <stdexcept>
#include <string>

namespace kesto {

class EComponentError : public std::runtime_error {
 public:
  explicit EComponentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kesto
