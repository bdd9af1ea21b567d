#include "probes/linux/proc_tcp_source.h"

#include "probes/linux/proc_net_parsers.h"

namespace kesto {

ProcTcpSource::ProcTcpSource(std::string netTcpPath) : netTcp_(std::move(netTcpPath)) {}

std::optional<std::vector<TMibTcpRow>> ProcTcpSource::FetchTcpTable() {
  const std::optional<std::string_view> text = netTcp_.Read();
  if (!text) return std::nullopt;
  return proc::ParseNetTcp(*text);
}

std::unique_ptr<TcpTableSource> CreatePlatformTcpTableSource() { return std::make_unique<ProcTcpSource>(); }

}  // namespace kesto
