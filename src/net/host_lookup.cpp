/*
 * Runs each lookup on its own detached thread and brings the answer back through one relay object
 * that is never destroyed. Start registers the completion under a fresh handle, and the worker
 * resolves the host and posts the result as a queued call. The relay hands the result to the
 * completion on the relay's own thread, but only if the handle is still registered. Forget removes
 * the entry, so a late result is dropped. A test resolver, guarded by a mutex, can stand in for
 * getaddrinfo.
 */
#include "net/host_lookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "net/socket_errors.h"
#include "net/socket_resolve.h"

namespace kesto {

namespace {

// Lives on the GUI thread for the rest of the process: worker threads may
// still post to it after every socket is gone, so it is never destroyed.
class LookupRelay : public QObject {
 public:
  static LookupRelay& Instance() {
    static LookupRelay* relay = new LookupRelay;
    return *relay;
  }

  std::uint64_t Register(HostLookups::Completion completion) {
    // Pre-increment starts handles at 1, so 0 is never handed out.
    const std::uint64_t handle = ++lastHandle_;
    pending_.emplace(handle, std::move(completion));
    return handle;
  }
  void Forget(std::uint64_t handle) { pending_.erase(handle); }

  // Called from a worker thread.
  void Post(std::uint64_t handle, HostLookupResult result) {
    QMetaObject::invokeMethod(
        this, [this, handle, result = std::move(result)] { Deliver(handle, result); }, Qt::QueuedConnection);
  }

 private:
  void Deliver(std::uint64_t handle, const HostLookupResult& result) {
    const auto found = pending_.find(handle);
    if (found == pending_.end()) return;
    // The entry is moved out and erased before the call, so a completion that starts or forgets
    // lookups changes the map without disturbing this lookup.
    HostLookups::Completion completion = std::move(found->second);
    pending_.erase(found);
    completion(handle, result);
  }

  std::uint64_t lastHandle_ = 0;
  std::map<std::uint64_t, HostLookups::Completion> pending_;
};

std::mutex resolverMutex;
HostLookups::Resolver& TestResolver() {
  static HostLookups::Resolver resolver;
  return resolver;
}

HostLookupResult ResolveOnWorker(const std::string& host) {
  HostLookups::Resolver resolver;
  {
    const std::lock_guard<std::mutex> lock(resolverMutex);
    // The resolver is copied under the lock and called outside it, so a slow test resolver never
    // blocks SetResolverForTesting.
    resolver = TestResolver();
  }
  return resolver ? resolver(host) : HostLookups::Resolve(host);
}

}  // namespace

void HostLookups::SetResolverForTesting(Resolver resolver) {
  const std::lock_guard<std::mutex> lock(resolverMutex);
  TestResolver() = std::move(resolver);
}

HostLookupResult HostLookups::Failure(int gaiError, int systemErrno) {
  HostLookupResult result;
  result.error = SocketErrorFromResolver(gaiError, systemErrno);
  result.reason = ResolverErrorText(gaiError, systemErrno);
  return result;
}

HostLookupResult HostLookups::Resolve(const std::string& host) {
  HostLookupResult result;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
  addrinfo* list = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) return Failure(rc, errno);  // errno is meaningful with EAI_SYSTEM only
  for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
    in_addr_t address = 0;
    std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, sizeof address);
    std::string dotted = DottedText(address);
    // Several entries can carry the same address; only its first appearance is kept, so the order
    // stays that of the resolver.
    if (std::find(result.addresses.begin(), result.addresses.end(), dotted) == result.addresses.end()) {
      result.addresses.push_back(std::move(dotted));
    }
  }
  ::freeaddrinfo(list);
  // A successful lookup that yields no IPv4 address counts as no data.
  if (result.addresses.empty()) {
    result.error = wsa::kNoData;
    result.reason = ErrorDesc(wsa::kNoData);
  }
  return result;
}

std::uint64_t HostLookups::Start(const std::string& host, Completion completion) {
  LookupRelay& relay = LookupRelay::Instance();
  const std::uint64_t handle = relay.Register(std::move(completion));
  try {
    std::thread([&relay, handle, host] { relay.Post(handle, ResolveOnWorker(host)); }).detach();
  } catch (...) {
    relay.Forget(handle);
    throw;
  }
  return handle;
}

void HostLookups::Forget(std::uint64_t handle) { LookupRelay::Instance().Forget(handle); }

}  // namespace kesto
