#pragma once
// Interface and address tables that a test sets.
#include <memory>

#include "probes/network_monitor.h"

namespace kesto::test {

struct FakeInterfaceState {
  std::optional<std::vector<TMibIfRow>> interfaces = std::vector<TMibIfRow>{};
  std::vector<TMibIpAddrRow> addresses;
  std::string defaultRoute;  // the default route's interface; empty for none
};

class FakeInterfaces final : public InterfaceSource {
 public:
  explicit FakeInterfaces(std::shared_ptr<FakeInterfaceState> state) : state_(std::move(state)) {}
  std::optional<std::vector<TMibIfRow>> FetchInterfaces() override { return state_->interfaces; }
  std::vector<TMibIpAddrRow> FetchAddresses() override { return state_->addresses; }
  std::string DefaultRouteInterface() override { return state_->defaultRoute; }

 private:
  std::shared_ptr<FakeInterfaceState> state_;
};

// An address as the tables hold it: first octet in the lowest byte.
constexpr std::uint32_t Ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return std::uint32_t(a) | (std::uint32_t(b) << 8) | (std::uint32_t(c) << 16) | (std::uint32_t(d) << 24);
}

}  // namespace kesto::test
