#pragma once
// The IPv4 TCP table from /proc/net/tcp, in the kernel's order.
#include <string>

#include "probes/linux/proc_file.h"
#include "probes/tcp_connections.h"

namespace kesto {

class ProcTcpSource final : public TcpTableSource {
 public:
  explicit ProcTcpSource(std::string netTcpPath = "/proc/net/tcp");

  // nullopt when the file cannot be read; its unreadable lines are left out.
  std::optional<std::vector<TMibTcpRow>> FetchTcpTable() override;

 private:
  proc::ProcTextFile netTcp_;
};

}  // namespace kesto
