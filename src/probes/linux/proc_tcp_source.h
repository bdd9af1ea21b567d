#pragma once
// The TCP tables from /proc/net/tcp and /proc/net/tcp6, in the kernel's
// order, with the programs that hold the listed sockets.
#include <string>

#include "probes/linux/proc_file.h"
#include "probes/tcp_connections.h"

namespace kesto {

class ProcTcpSource final : public TcpTableSource {
 public:
  // `procRoot` is where the processes are looked for (their descriptors and names).
  explicit ProcTcpSource(std::string netTcpPath = "/proc/net/tcp", std::string netTcp6Path = "/proc/net/tcp6",
                         std::string procRoot = "/proc");

  // The IPv4 rows, then the IPv6 ones; nullopt when neither file can be
  // read (a machine without IPv6 has no tcp6). Unreadable lines are left
  // out. The listening and established rows get their program's name where
  // it can be read: a walk of every process's descriptors, done only here,
  // when the list is filled.
  std::optional<std::vector<TMibTcpRow>> FetchTcpTable() override;

 private:
  proc::ProcTextFile netTcp_;
  proc::ProcTextFile netTcp6_;
  std::string procRoot_;
};

}  // namespace kesto
