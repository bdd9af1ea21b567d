#pragma once
// Host-name lookups off the GUI thread. A lookup runs the blocking resolver on
// a worker thread; its result is posted back to the GUI thread and handed to
// the callback registered under the lookup's handle. A handle that was
// forgotten (the lookup was cancelled) swallows its late result, so a socket
// never hears of a lookup it no longer waits for.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kesto {

struct HostLookupResult {
  HostLookupResult() = default;
  HostLookupResult(int errorNumber, std::vector<std::string> found, std::string why = {})
      : error(errorNumber), addresses(std::move(found)), reason(std::move(why)) {}

  int error = 0;                       // Windows Sockets number, 0 on success
  std::vector<std::string> addresses;  // dotted IPv4, in resolver order
  // The resolver's own words for a failure ("Name or service not known");
  // empty when the number says it all.
  std::string reason;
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
  // What Resolve answers when getaddrinfo() fails with `gaiError` (and, for
  // EAI_SYSTEM, `systemErrno`): its socket error number and the resolver's
  // own words.
  static HostLookupResult Failure(int gaiError, int systemErrno = 0);

  // Replaces the resolver the worker threads call (empty restores the real
  // one): lets tests hold a lookup pending or script its answer.
  using Resolver = std::function<HostLookupResult(const std::string& host)>;
  static void SetResolverForTesting(Resolver resolver);
};

}  // namespace kesto
