/*
 * Turns the protocol, port and host texts into numbers for the socket layer. Each function first
 * rejects empty or overlong text. A leading digit is then taken as a literal number; for hosts,
 * text made only of digits and dots is taken as an IPv4 address. Anything else goes to the system
 * databases or the resolver through their reentrant calls. Every failure throws ESocketException
 * with a message that names the function and the input.
 */
#include "net/socket_resolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "net/socket_errors.h"
#include "net/socket_exception.h"

namespace kesto {

namespace {

constexpr std::size_t kMaxNameLength = 31;
constexpr std::size_t kMaxHostLength = 256;

bool StartsWithDigit(const std::string& text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) != 0;
}

// The leading decimal digits of `text`; false when the value is out of `limit`.
bool LeadingNumber(const std::string& text, long limit, long& value) {
  // Stops at the first non-digit, so "80abc" yields 80. The limit is tested after each digit, so
  // "65536" fails at its fifth digit against 65535.
  value = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
    value = value * 10 + (c - '0');
    if (value > limit) return false;
  }
  return true;
}

// Minimal containers may ship without /etc/protocols; the two protocols the
// program talks are known regardless.
int WellKnownProtocol(const std::string& proto) {
  if (proto == "tcp") return IPPROTO_TCP;
  if (proto == "udp") return IPPROTO_UDP;
  return -1;
}

}  // namespace

int WSocketResolveProto(const std::string& proto) {
  if (proto.empty() || proto.size() > kMaxNameLength) {
    throw ESocketException("WSocketResolveProto: Invalid Protocol.");
  }
  if (StartsWithDigit(proto)) {
    long value = 0;
    // Any number above 255 is refused, because a protocol number is one byte.
    if (!LeadingNumber(proto, 255, value)) throw ESocketException("WSocketResolveProto: Invalid Protocol.");
    return static_cast<int>(value);
  }
  protoent entry{};
  protoent* found = nullptr;
  std::array<char, 1024> scratch{};
  // Returns 0 with found left null when the name is unknown, and a nonzero errno value when the
  // lookup itself failed (ERANGE, for example, when scratch is too small).
  const int rc = ::getprotobyname_r(proto.c_str(), &entry, scratch.data(), scratch.size(), &found);
  if (rc == 0 && found != nullptr) return found->p_proto;
  // tcp and udp are used as a fallback only after the database has not answered.
  const int known = WellKnownProtocol(proto);
  if (known >= 0) return known;
  throw ESocketException("WSocketResolveProto: Cannot convert protocol '" + proto +
                         "': " + (rc != 0 ? SystemErrorText(rc) : std::string("unknown protocol")));
}

std::uint16_t WSocketResolvePort(const std::string& port, const std::string& proto) {
  if (port.empty() || port.size() > kMaxNameLength) throw ESocketException("WSocketResolvePort: Invalid Port.");
  if (proto.empty() || proto.size() > kMaxNameLength) throw ESocketException("WSocketResolvePort: Invalid Proto.");
  if (StartsWithDigit(port)) {
    long value = 0;
    // A number beyond the 16-bit range would silently wrap to another port.
    if (!LeadingNumber(port, 65535, value)) throw ESocketException("WSocketResolvePort: Invalid Port.");
    // Example: "123" becomes 123 and is byte-swapped by htons into network order, the same order
    // in which the service lookup returns s_port.
    return htons(static_cast<std::uint16_t>(value));
  }
  servent entry{};
  servent* found = nullptr;
  std::array<char, 1024> scratch{};
  const int rc = ::getservbyname_r(port.c_str(), proto.c_str(), &entry, scratch.data(), scratch.size(), &found);
  // s_port is already in network byte order, so it is only narrowed here, not swapped.
  if (rc == 0 && found != nullptr) return static_cast<std::uint16_t>(found->s_port);
  throw ESocketException("WSocketResolvePort: Cannot convert port '" + port +
                         "': " + (rc != 0 ? SystemErrorText(rc) : std::string("unknown service")));
}

bool IsDottedText(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c != '.' && std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

bool ParseDotted(const std::string& text, in_addr_t& address) {
  // The digits-and-dots test comes first because inet_aton would also accept hexadecimal forms
  // such as "0x7f.1".
  if (!IsDottedText(text)) return false;
  in_addr parsed{};
  if (::inet_aton(text.c_str(), &parsed) == 0) return false;
  address = parsed.s_addr;
  return true;
}

std::string DottedText(in_addr_t address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  in_addr value{};
  value.s_addr = address;
  ::inet_ntop(AF_INET, &value, text.data(), text.size());
  return text.data();
}

in_addr_t WSocketResolveHost(const std::string& host) {
  if (host.empty() || host.size() > kMaxHostLength) {
    throw ESocketException("WSocketResolveHost: '" + host + "' Invalid Hostname.");
  }
  if (IsDottedText(host)) {
    in_addr_t address = INADDR_NONE;
    if (!ParseDotted(host, address)) address = INADDR_NONE;
    // All ones is what a failed parse gives too, so only the literal text
    // may mean the broadcast address.
    if (address == INADDR_NONE && host != "255.255.255.255") {
      throw ESocketException("WSocketResolveHost: '" + host + "' Invalid IP address.");
    }
    return address;
  }
  // Only IPv4 is asked for. The socket type keeps getaddrinfo from returning one entry for each
  // socket type.
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
  // A zero result with an empty list is reported as EAI_NONAME, the host-not-found text.
  if (rc != 0 || result == nullptr) {
    if (result != nullptr) ::freeaddrinfo(result);
    const int systemErrno = errno;
    throw ESocketException("WSocketResolveHost: Cannot convert host address '" + host +
                           "': " + ResolverErrorText(rc != 0 ? rc : EAI_NONAME, systemErrno));
  }
  in_addr_t address = 0;
  // Only the first address in the list is used. The AF_INET hint makes ai_addr a sockaddr_in.
  std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr, sizeof address);
  ::freeaddrinfo(result);
  return address;
}

}  // namespace kesto
