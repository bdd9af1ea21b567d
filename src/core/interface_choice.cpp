#include "core/interface_choice.h"

#include <cstdlib>

namespace kesto {
namespace {

// Octet `n` (0-based) of an address text of "%3d." fields.
int Octet(const std::string& address, int n) {
  const std::size_t at = static_cast<std::size_t>(n) * 4;
  if (address.size() < at + 3) return -1;
  return std::atoi(address.substr(at, 3).c_str());
}

}  // namespace

std::int32_t ChooseNetworkDevice(const std::vector<TMibIfRow>& table,
                                 const std::function<std::string(std::uint32_t index)>& addressOf) {
  for (std::size_t position = 0; position < table.size(); ++position) {
    const std::string address = addressOf(table[position].dwIndex);
    if (address != "!not_found!") {
      const int first = Octet(address, 0);
      if (first == 192 || first == 127) continue;
      if (first == 0 && Octet(address, 1) == 0) continue;
    }
    return static_cast<std::int32_t>(position);
  }
  return -1;
}

}  // namespace kesto
