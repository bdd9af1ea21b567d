// TWSocket's host lookups: a dotted address is its own answer at once, a name
// is looked up in the background and answered through OnDnsLookupDone.
#include <system_error>

#include "net/host_lookup.h"
#include "net/socket_errors.h"
#include "net/socket_resolve.h"
#include "net/wsocket.h"

namespace kesto {

void TWSocket::DnsLookup(const std::string& host) {
  // Cancelling a pending lookup raises OnDnsLookupDone with kInterrupted before the new lookup
  // starts.
  CancelDnsLookup();
  dnsResult_.clear();
  dnsResultList_.clear();
  dnsErrorText_.clear();
  if (host.empty()) {
    dnsErrorText_ = "no host name";
    // ReportError comes first, so without OnError the exception leaves before OnDnsLookupDone is
    // raised.
    ReportError("DNS lookup: invalid host name.");
    TriggerSession(OnDnsLookupDone, wsa::kInvalidArgument);
    return;
  }
  in_addr_t address = 0;
  // A dotted address is answered synchronously, from inside DnsLookup.
  if (ParseDotted(host, address)) {
    dnsResult_ = DottedText(address);
    dnsResultList_.push_back(dnsResult_);
    TriggerSession(OnDnsLookupDone, 0);
    return;
  }
  try {
    pendingLookup_ = HostLookups::Start(
        host, [this](std::uint64_t handle, const HostLookupResult& result) { DnsLookupCompleted(handle, result); });
  } catch (const std::system_error& error) {
    // A lookup that cannot start raises no OnDnsLookupDone.
    lastError_ = SocketErrorFromErrno(error.code().value());
    dnsErrorText_ = SystemErrorText(error.code().value());
    ReportError(host + ": the host lookup cannot start: " + dnsErrorText_);
  }
}

void TWSocket::DnsLookupCompleted(std::uint64_t handle, const HostLookupResult& result) {
  // A completion for a lookup that was cancelled or replaced no longer matches pendingLookup_ and
  // is ignored.
  if (handle != pendingLookup_) return;
  pendingLookup_ = 0;
  if (result.error == 0) {
    dnsResultList_ = result.addresses;
    // A success with no addresses leaves DnsResult empty.
    if (!result.addresses.empty()) dnsResult_ = result.addresses.front();
  } else {
    // A scripted answer may carry the number alone.
    dnsErrorText_ = result.reason.empty() ? ErrorDesc(result.error) : result.reason;
  }
  try {
    TriggerSession(OnDnsLookupDone, result.error);
  } catch (...) {
    HandleBackgroundException(std::current_exception());
  }
}

void TWSocket::CancelDnsLookup() {
  if (pendingLookup_ == 0) return;
  HostLookups::Forget(pendingLookup_);
  pendingLookup_ = 0;
  // No event is raised during destruction.
  if (!destroying_) TriggerSession(OnDnsLookupDone, wsa::kInterrupted);
}

}  // namespace kesto
