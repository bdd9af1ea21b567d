#pragma once
// The automatic choice of the watched network interface.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "probes/network_monitor.h"

namespace kesto {

// The position of the first row whose address is not a loopback (127.x),
// private home network (192.x) or unset (0.0.x.x) one; a row without an
// address is taken. -1 when every row is skipped.
std::int32_t ChooseNetworkDevice(const std::vector<TMibIfRow>& table,
                                 const std::function<std::string(std::uint32_t index)>& addressOf);

}  // namespace kesto
