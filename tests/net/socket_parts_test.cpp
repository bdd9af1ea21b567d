// The socket layer's small parts: the send-queue chunk, error texts and
// numbers, and the resolvers of port, protocol and host texts.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include <netdb.h>

#include "net/host_lookup.h"
#include "net/socket_buffer.h"
#include "net/socket_errors.h"
#include "net/socket_exception.h"
#include "net/socket_resolve.h"

namespace kesto {
namespace {

// A size of 0 falls back to 1514 bytes. Write copies only what fits after the write point and
// returns that count, Peek gives the unread bytes, and Remove moves the read point on, clamped to
// what is left. Freed space at the front is reused only once the chunk empties and both points
// start over.
TEST(TBuffer, FillsPeeksRemovesAndStartsOverWhenEmptied) {
  TBuffer defaulted(0);
  EXPECT_EQ(defaulted.Size(), 1514);

  TBuffer chunk(8);
  EXPECT_EQ(chunk.Write("abcdefghij", 10), 8);  // only what fits
  EXPECT_EQ(chunk.Write("z", 1), 0);            // full
  int length = 0;
  const char* data = chunk.Peek(length);
  ASSERT_EQ(length, 8);
  EXPECT_EQ(std::string(data, 8), "abcdefgh");
  chunk.Remove(3);
  data = chunk.Peek(length);
  EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "defgh");
  EXPECT_EQ(chunk.Write("z", 1), 0);  // space before the read point is not reused yet
  chunk.Remove(100);                  // more than is left: takes the rest
  EXPECT_TRUE(chunk.Empty());
  chunk.Peek(length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(chunk.Write("12345678", 8), 8);  // the whole chunk is free again
}

// The numbers stay inside the program; the texts are the system's own.
TEST(SocketErrors, NumbersAndLinuxTexts) {
  struct Case {
    const char* name;
    int errnoValue;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"no error", 0, 0, "Success"},
      {"would block", EAGAIN, 10035, "Resource temporarily unavailable"},
      {"reset", ECONNRESET, 10054, "Connection reset by peer"},
      {"not connected", ENOTCONN, 10057, "Transport endpoint is not connected"},
      {"refused", ECONNREFUSED, 10061, "Connection refused"},
      {"timed out", ETIMEDOUT, 10060, "Connection timed out"},
      {"unreachable", ENETUNREACH, 10051, "Network is unreachable"},
      {"no route", EHOSTUNREACH, 10065, "No route to host"},
      {"invalid", EINVAL, 10022, "Invalid argument"},
      {"not a socket", ENOTSOCK, 10038, "Socket operation on non-socket"},
      {"aborted", ECONNABORTED, 10053, "Software caused connection abort"},
      {"broken pipe counts as aborted", EPIPE, 10053, "Software caused connection abort"},
      {"permission", EACCES, 10013, "Permission denied"},
      {"interrupted", EINTR, 10004, "Interrupted system call"},
      {"in progress", EINPROGRESS, 10036, "Operation now in progress"},
      {"unmapped errno passes through", EIO, EIO, "Input/output error"},
  };
  // SocketErrorFromErrno maps errno into the program's own numbers. It folds EPIPE into the same
  // number as ECONNABORTED and passes unmapped values through. ErrorDesc then gives the system's
  // strerror text, which these cases expect in glibc's wording.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SocketErrorFromErrno(c.errnoValue), c.code);
    EXPECT_EQ(ErrorDesc(c.code), c.text);
  }
  // A number with no text of its own gets strerror's generic wording.
  EXPECT_EQ(ErrorDesc(12345), "Unknown error 12345");
}

// A failed lookup keeps its number for the callers and the resolver's words
// for the user: gai_strerror's, or strerror's for a system error.
TEST(SocketErrors, ResolverFailures) {
  struct Case {
    const char* name;
    int gaiError;
    int systemErrno;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"unknown name", EAI_NONAME, 0, wsa::kHostNotFound, "Name or service not known"},
      {"name server unreachable", EAI_AGAIN, 0, wsa::kTryAgain, "Temporary failure in name resolution"},
      {"no address for the name", EAI_NODATA, 0, wsa::kNoData, "No address associated with hostname"},
      {"name server failed", EAI_FAIL, 0, wsa::kNoRecovery, "Non-recoverable failure in name resolution"},
      {"a bad request", EAI_BADFLAGS, 0, wsa::kNoRecovery, "Bad value for ai_flags"},
      {"system error", EAI_SYSTEM, EMFILE, 10024, "Too many open files"},
  };
  // Each gai code keeps a number of its own, except EAI_BADFLAGS, which shares kNoRecovery with
  // EAI_FAIL but keeps its own text. EAI_SYSTEM goes through the errno table instead, so EMFILE
  // gives 10024 with strerror's text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SocketErrorFromResolver(c.gaiError, c.systemErrno), c.code);
    EXPECT_EQ(ResolverErrorText(c.gaiError, c.systemErrno), c.text);
    // Failure builds the result a lookup returns: no addresses, with the same number and text as
    // the two functions above.
    const HostLookupResult failure = HostLookups::Failure(c.gaiError, c.systemErrno);
    EXPECT_EQ(failure.error, c.code);
    EXPECT_EQ(failure.reason, c.text);
    EXPECT_TRUE(failure.addresses.empty());
    // Every code except the one from EAI_SYSTEM counts as a resolver error; that one is an
    // ordinary socket error number.
    EXPECT_TRUE(IsResolverError(c.code) == (c.gaiError != EAI_SYSTEM));
  }
  // A number alone (a scripted answer) still reads as the resolver would say it.
  EXPECT_EQ(ErrorDesc(wsa::kHostNotFound), "Name or service not known");
  EXPECT_EQ(ErrorDesc(wsa::kTryAgain), "Temporary failure in name resolution");
}

// A name the resolver refuses before it asks anyone (a label longer than 63
// characters), so the lookup stays on this machine.
TEST(SocketErrors, TheRealResolverAnswersInItsOwnWords) {
  // The real resolver's reason must equal ErrorDesc of its number, so a message built from either
  // one reads the same.
  const HostLookupResult result = HostLookups::Resolve(std::string(64, 'a') + ".invalid");
  EXPECT_TRUE(IsResolverError(result.error)) << result.error;
  EXPECT_EQ(result.reason, ErrorDesc(result.error));
  EXPECT_EQ(result.reason.find('#'), std::string::npos);
}

// Returns the ESocketException message, or an empty string when nothing is thrown. Any other
// exception escapes to gtest and fails the test.
std::string Thrown(const std::function<void()>& call) {
  try {
    call();
  } catch (const ESocketException& error) {
    return error.what();
  }
  return "";
}

TEST(SocketResolve, PortsAndProtocols) {
  // The port comes back in network byte order, hence ntohs. A service name is looked up in the
  // system's services database for the given protocol.
  EXPECT_EQ(ntohs(WSocketResolvePort("110", "tcp")), 110);
  EXPECT_EQ(ntohs(WSocketResolvePort("123", "udp")), 123);
  EXPECT_EQ(ntohs(WSocketResolvePort("pop3", "tcp")), 110);
  EXPECT_EQ(ntohs(WSocketResolvePort("ntp", "udp")), 123);
  // A protocol may be given as a name or as its number in text.
  EXPECT_EQ(WSocketResolveProto("udp"), 17);
  EXPECT_EQ(WSocketResolveProto("tcp"), 6);
  EXPECT_EQ(WSocketResolveProto("17"), 17);

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {"empty port", [] { WSocketResolvePort("", "tcp"); }, "WSocketResolvePort: Invalid Port."},
      {"port beyond 16 bits", [] { WSocketResolvePort("65536", "tcp"); }, "WSocketResolvePort: Invalid Port."},
      {"empty proto", [] { WSocketResolvePort("110", ""); }, "WSocketResolvePort: Invalid Proto."},
      {"unknown service", [] { WSocketResolvePort("nosuchservice", "tcp"); },
       "WSocketResolvePort: Cannot convert port 'nosuchservice': unknown service"},
      {"long proto", [] { WSocketResolveProto(std::string(32, 'x')); }, "WSocketResolveProto: Invalid Protocol."},
      {"empty host", [] { WSocketResolveHost(""); }, "WSocketResolveHost: '' Invalid Hostname."},
      {"long host", [] { WSocketResolveHost(std::string(257, 'a')); }, "WSocketResolveHost: '"},
      {"bad dotted", [] { WSocketResolveHost("1.2.3.4.5"); }, "WSocketResolveHost: '1.2.3.4.5' Invalid IP address."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // rfind(message, 0) == 0 is a prefix test, so "long host" checks only how its message starts.
    // An empty string from Thrown fails every case.
    EXPECT_EQ(Thrown(c.call).rfind(c.message, 0), 0u) << Thrown(c.call);
  }
}

TEST(SocketResolve, Hosts) {
  EXPECT_EQ(WSocketResolveHost("127.0.0.1"), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(WSocketResolveHost("127.1"), htonl(INADDR_LOOPBACK));  // the classic short form
  EXPECT_EQ(WSocketResolveHost("255.255.255.255"), INADDR_BROADCAST);
  EXPECT_EQ(WSocketResolveHost("localhost"), htonl(INADDR_LOOPBACK));
  const std::string longLabel = std::string(64, 'a') + ".invalid";
  // The long label fails inside the resolver, so the message names the host first and then gives
  // the resolver's own words.
  const std::string thrown = Thrown([&] { WSocketResolveHost(longLabel); });
  EXPECT_EQ(thrown.rfind("WSocketResolveHost: Cannot convert host address '" + longLabel + "': ", 0), 0u) << thrown;
  EXPECT_EQ(thrown.find('#'), std::string::npos) << thrown;
}

}  // namespace
}  // namespace kesto
