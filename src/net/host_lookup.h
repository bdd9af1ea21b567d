#pragma once
// Host-name lookups off the GUI thread. A lookup runs the blocking resolver on
// a worker thread; its result is posted back to the GUI thread and handed to
// the callback registered under the lookup's handle. A handle that was
// forgotten (the lookup was cancelled) swallows its late result, so a socket
// never hears of a lookup it no longer waits for.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kesto {

struct HostLookupResult {
  int error = 0;                       // Windows Sockets number, 0 on success
  std::vector<std::string> addresses;  // dotted IPv4, in resolver order
};

class HostLookups {
 public:
  using Completion = std::function<void(std::uint64_t handle, const HostLookupResult& result)>;

  // Starts a lookup; returns its handle (never 0). Throws std::system_error
  // when no worker thread can be started. Must be called on the GUI thread.
  static std::uint64_t Start(const std::string& host, Completion completion);
  // Drops the callback of a pending lookup (its result is then ignored).
  static void Forget(std::uint64_t handle);
  // The resolver step itself, synchronous.
  static HostLookupResult Resolve(const std::string& host);

  // Replaces the resolver the worker threads call (empty restores the real
  // one): lets tests hold a lookup pending or script its answer.
  using Resolver = std::function<HostLookupResult(const std::string& host)>;
  static void SetResolverForTesting(Resolver resolver);
};

}  // namespace kesto
