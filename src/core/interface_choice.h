#pragma once
// Which network interface the gadget watches at start-up.
#include <cstdint>
#include <functional>
#include <string>

namespace kesto {

// The interface to watch: by its name when one is known, else by its
// position in the interface table (-1: none).
struct InterfaceChoice {
  std::string name;
  std::int32_t position = -1;
};

// The stored name when there is one; else the stored position, as files of
// older versions hold only that; else, with nothing stored, the interface of
// the default route (asked for only then), or none when there is no default
// route.
InterfaceChoice ChooseNetworkInterface(const std::string& storedName, std::int32_t storedPosition,
                                       const std::function<std::string()>& defaultRouteInterface);

}  // namespace kesto
