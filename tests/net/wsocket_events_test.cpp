// TWSocket's notifications from the event loop: the receive loop, handlers
// that throw or release their socket, and host lookups.
#include "net/wsocket.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "net/host_lookup.h"
#include "net/loopback_server.h"
#include "net/socket_event_log.h"

namespace kesto {
namespace {

using test::EventLog;
using test::Target;
using test::WaitFor;

// Counts the passes of the event loop, so a test can tell whether two events
// came from one dispatch.
struct LoopPasses {
  // Raised by a zero-interval timer, which Qt fires only once the pending events have been
  // handled, so two notifications that read the same value were delivered with no timer run
  // between them.
  int passes = 0;
  QTimer timer;
  LoopPasses() {
    QObject::connect(&timer, &QTimer::timeout, [this] { ++passes; });
    timer.start(0);
  }
};

TEST(WSocketReceiveLoop, PendingDataRaisesDataAvailableAgainInTheSameDispatch) {
  struct Case {
    const char* name;
    unsigned options;
    bool sameDispatch;
  };
  // With options 0 the socket keeps raising DataAvailable while data is pending, so every call
  // sees one pass value; wsoNoReceiveLoop leaves each further call to a later pass.
  const Case cases[] = {{"loop", 0, true}, {"no receive loop", wsoNoReceiveLoop, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TcpServer server;
    TWSocket socket;
    socket.SetComponentOptions(c.options);
    Target(socket, "tcp", server.Port());
    socket.Connect();
    ASSERT_TRUE(WaitFor([&] { return socket.State() == wsConnected && server.HasClient(); }));
    LoopPasses loop;
    std::vector<int> passAtCall;
    std::string got;
    socket.OnDataAvailable = [&](TWSocket* s, int) {
      passAtCall.push_back(loop.passes);
      char buffer[10];
      // Reading at most 10 bytes leaves the rest pending; 50 bytes at 10 per call makes exactly
      // the five calls asserted below.
      const int n = s->Receive(buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    };
    server.Send(std::string(50, 'd'));
    ASSERT_TRUE(WaitFor([&] { return got.size() == 50; }));
    ASSERT_EQ(passAtCall.size(), 5u);
    // Equal first and last pass values mean every call came in one dispatch.
    const bool allInOne = passAtCall.front() == passAtCall.back();
    EXPECT_EQ(allInOne, c.sameDispatch);
  }
}

TEST(WSocketReceiveLoop, AFloodingPeerCannotHoldTheEventLoop) {
  test::TcpServer server;
  TWSocket socket;
  Target(socket, "tcp", server.Port());
  socket.Connect();
  ASSERT_TRUE(WaitFor([&] { return socket.State() == wsConnected && server.HasClient(); }));
  LoopPasses loop;
  // Maps a loop pass to how many DataAvailable calls it saw.
  std::map<int, int> callsPerPass;
  std::size_t total = 0;
  socket.OnDataAvailable = [&](TWSocket* s, int) {
    ++callsPerPass[loop.passes];
    char byte = 0;
    if (s->Receive(&byte, 1) == 1) ++total;  // a slow reader: one byte per event
  };
  server.Send(std::string(20000, 'f'));
  ASSERT_TRUE(WaitFor([&] { return total == 20000; }, 20000));
  // Each pass stays within kMaxReceivePasses calls, so with 20000 bytes read one at a time the
  // receive loop must hand control back to the event loop many times instead of draining the peer
  // in one dispatch.
  for (const auto& [pass, calls] : callsPerPass) EXPECT_LE(calls, TWSocket::kMaxReceivePasses) << "pass " << pass;
}

TEST(WSocketReceiveLoop, AnExceptionInTheReaderEndsOnlyThatNotification) {
  test::TcpServer server;
  TWSocket socket;
  Target(socket, "tcp", server.Port());
  socket.Connect();
  ASSERT_TRUE(WaitFor([&] { return socket.State() == wsConnected && server.HasClient(); }));
  int calls = 0;
  socket.OnDataAvailable = [&](TWSocket* s, int) {
    ++calls;
    char buffer[4];
    // Takes 4 of the 8 bytes and then throws, leaving 4 pending; waiting for a second call shows
    // the exception did not stop further notifications.
    s->Receive(buffer, sizeof buffer);
    throw std::runtime_error("reader failed");
  };
  server.Send("12345678");
  ASSERT_TRUE(WaitFor([&] { return calls >= 2; }));
  EXPECT_EQ(socket.State(), wsConnected);  // not aborted
}

TEST(WSocketDispatch, AnExceptionInAnotherHandlerGoesToBgExceptionThenAborts) {
  struct Case {
    const char* name;
    bool canClose;
    TSocketState after;
  };
  // The handler's canClose decides the outcome: true ends with the socket closed, false keeps the
  // connection.
  const Case cases[] = {{"abort", true, wsClosed}, {"keep", false, wsConnected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TcpServer server;
    TWSocket socket;
    int background = 0;
    socket.OnSessionConnected = [](TWSocket*, int) { throw std::runtime_error("handler failed"); };
    // Reached for the exception thrown by OnSessionConnected; canClose is an output that the
    // socket reads after the handler returns.
    socket.OnBgException = [&](TWSocket*, std::exception_ptr, bool& canClose) {
      ++background;
      canClose = c.canClose;
    };
    Target(socket, "tcp", server.Port());
    socket.Connect();
    ASSERT_TRUE(WaitFor([&] { return background == 1; }));
    EXPECT_EQ(socket.State(), c.after);
  }
}

TEST(WSocketDispatch, ReleaseLaterFromInsideAnEventDefersTheDeletion) {
  test::TcpServer server;
  server.onAccept = [](test::TcpServer& s) { s.Send("bye\r\n"); };
  // QPointer clears itself when the QObject is deleted, so the test can watch the socket go
  // without touching a dangling pointer; the test never deletes the socket itself.
  QPointer<TWSocket> socket = new TWSocket;
  bool handled = false;
  socket->OnDataAvailable = [&](TWSocket* s, int) {
    s->Abort();
    // Only schedules the deletion; the check below runs after this call, still inside the
    // notification.
    s->ReleaseLater();
    handled = true;
    EXPECT_FALSE(socket.isNull());  // still there until dispatch returns
  };
  Target(*socket, "tcp", server.Port());
  socket->Connect();
  ASSERT_TRUE(WaitFor([&] { return handled && socket.isNull(); }));
}

TEST(WSocketDns, DottedAddressCompletesInsideTheCall) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  socket.DnsLookup("127.0.0.1");
  // A dotted address needs no resolver, so the done event with code 0 is already logged when
  // DnsLookup returns.
  EXPECT_EQ(log.events, std::vector<std::string>{"dns 0"});
  EXPECT_EQ(socket.DnsResult(), "127.0.0.1");
  EXPECT_EQ(socket.DnsResultList(), std::vector<std::string>{"127.0.0.1"});
  EXPECT_EQ(socket.Addr(), "");  // the lookup does not touch Addr
}

TEST(WSocketDns, NameLookupCompletesFromTheMessageLoop) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  socket.DnsLookup("localhost");
  // Nothing yet: a name is resolved in the background and reported on a later pass of the message
  // loop.
  EXPECT_TRUE(log.events.empty());
  ASSERT_TRUE(WaitFor([&] { return !log.events.empty(); }));
  EXPECT_EQ(log.events, std::vector<std::string>{"dns 0"});
  EXPECT_EQ(socket.DnsResult(), "127.0.0.1");
}

TEST(WSocketDns, FailuresAndCancellation) {
  {
    SCOPED_TRACE("empty host");
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    socket.DnsLookup("");
    // An empty name fails inside the call: the error handler runs first, then the done event
    // carries 10022.
    EXPECT_EQ(log.events, (std::vector<std::string>{"error DNS lookup: invalid host name.", "dns 10022"}));
  }
  {
    SCOPED_TRACE("unknown host");
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    // A label over 63 characters: the resolver refuses it without asking anyone.
    socket.DnsLookup(std::string(64, 'a') + ".invalid");
    ASSERT_TRUE(WaitFor([&] { return !log.events.empty(); }));
    // Only the prefix is compared, so any code whose text starts with 110 passes.
    EXPECT_EQ(log.events.front().rfind("dns 110", 0), 0u) << log.events.front();
    EXPECT_TRUE(socket.DnsResult().empty());
    EXPECT_EQ(socket.DnsErrorText(), "Name or service not known");
  }
  {
    SCOPED_TRACE("abort while pending");
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    // The resolver blocks on the shared future, keeping the lookup pending until release is set.
    HostLookups::SetResolverForTesting([released](const std::string&) {
      released.wait();
      return HostLookupResult{0, {"127.0.0.9"}};
    });
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    socket.DnsLookup("held.example");
    socket.Abort();
    // Abort ends the pending lookup at once with code 10004, before the resolver has answered.
    EXPECT_EQ(log.events, std::vector<std::string>{"dns 10004"});
    release->set_value();
    test::Pump(100);  // the late answer is ignored
    // Restores the normal resolver, so later lookups in this program do not use the test one.
    HostLookups::SetResolverForTesting(nullptr);
    EXPECT_EQ(log.events, std::vector<std::string>{"dns 10004"});
    EXPECT_TRUE(socket.DnsResult().empty());
  }
}

}  // namespace
}  // namespace kesto
