/*
 * Reads both kernel TCP tables on each fetch, the IPv4 rows first and the IPv6 rows after, then
 * sets each row's program from SocketOwners, keyed by socket inode. The result is nullopt only
 * when neither table could be read.
 */
#include "probes/linux/proc_tcp_source.h"

#include <unordered_set>

#include "probes/linux/proc_net_parsers.h"
#include "probes/linux/socket_owners.h"

namespace kesto {
namespace {

// A table of a hundred thousand connections is still below this; a larger
// one is cut, and its unfinished last line left out.
constexpr std::size_t kTcpTableLimit = std::size_t{32} << 20;

}  // namespace

ProcTcpSource::ProcTcpSource(std::string netTcpPath, std::string netTcp6Path, std::string procRoot)
    : netTcp_(std::move(netTcpPath), kTcpTableLimit),
      netTcp6_(std::move(netTcp6Path), kTcpTableLimit),
      procRoot_(std::move(procRoot)) {}

std::optional<std::vector<TMibTcpRow>> ProcTcpSource::FetchTcpTable() {
  std::optional<std::vector<TMibTcpRow>> rows;
  if (const std::optional<std::string_view> text = netTcp_.Read()) rows = proc::ParseNetTcp(*text);
  if (const std::optional<std::string_view> text = netTcp6_.Read()) {
    std::vector<TMibTcpRow> rows6 = proc::ParseNetTcp6(*text);
    // When only tcp6 is readable, the result starts empty and holds just the IPv6 rows.
    if (!rows) rows.emplace();
    rows->insert(rows->end(), std::make_move_iterator(rows6.begin()), std::make_move_iterator(rows6.end()));
  }
  if (!rows) return std::nullopt;

  std::unordered_set<std::uint64_t> listed;
  // Only listening and established rows with a known inode are looked up; the set drops duplicate
  // inodes before the /proc scan.
  for (const TMibTcpRow& row : *rows)
    if (row.inode != 0 && (row.dwState == kTcpListening || row.dwState == kTcpEstablished)) listed.insert(row.inode);
  const auto owners = SocketOwners(procRoot_, listed);
  for (TMibTcpRow& row : *rows)
    if (const auto owner = owners.find(row.inode); owner != owners.end()) row.program = owner->second;
  return rows;
}

std::unique_ptr<TcpTableSource> CreatePlatformTcpTableSource() { return std::make_unique<ProcTcpSource>(); }

}  // namespace kesto
