#include "core/interface_choice.h"

namespace kesto {

InterfaceChoice ChooseNetworkInterface(const std::string& storedName, std::int32_t storedPosition,
                                       const std::function<std::string()>& defaultRouteInterface) {
  // The name wins over a position that disagrees with it: positions move
  // whenever an interface (a VPN, a container bridge) comes or goes.
  if (!storedName.empty()) return {storedName, -1};
  if (storedPosition >= 0) return {{}, storedPosition};
  if (defaultRouteInterface) {
    std::string name = defaultRouteInterface();
    if (!name.empty()) return {std::move(name), -1};
  }
  return {};
}

}  // namespace kesto
