// TWSocket over loopback: the synchronous cases, the order of notifications,
// the receive loop, closing and the error texts.
#include "net/wsocket.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "net/host_lookup.h"
#include "net/loopback_server.h"
#include "net/socket_errors.h"
#include "net/socket_exception.h"

namespace kesto {
namespace {

using test::WaitFor;

// Records every event of a socket as one line of text, in order.
struct EventLog {
  std::vector<std::string> events;
  int errors = 0;

  void Attach(TWSocket& socket) {
    socket.OnSessionConnected = [this](TWSocket*, int e) { Add("connected", e); };
    socket.OnSessionClosed = [this](TWSocket*, int e) { Add("closed", e); };
    socket.OnDnsLookupDone = [this](TWSocket*, int e) { Add("dns", e); };
    socket.OnDataSent = [this](TWSocket*, int e) { Add("sent", e); };
    socket.OnError = [this](TWSocket* s) {
      ++errors;
      events.push_back("error " + s->LastErrorMessage());
    };
  }
  void Add(const std::string& name, int error) { events.push_back(name + " " + std::to_string(error)); }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event ? 1 : 0;
    return n;
  }
};

void Target(TWSocket& socket, const std::string& proto, std::uint16_t port, const std::string& addr = "127.0.0.1") {
  socket.SetProto(proto);
  socket.SetAddr(addr);
  socket.SetPort(std::to_string(port));
}

TEST(WSocketUdp, ConnectRaisesConnectedBeforeReturningAndTheHandlerMaySend) {
  test::UdpServer server;
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  bool insideConnect = false;
  socket.OnSessionConnected = [&](TWSocket* s, int error) {
    log.Add("connected", error);
    EXPECT_TRUE(insideConnect);
    EXPECT_EQ(s->State(), wsConnected);
    EXPECT_EQ(s->SendText("ping"), 4);
  };
  Target(socket, "udp", server.Port());
  insideConnect = true;
  socket.Connect();
  insideConnect = false;

  EXPECT_EQ(log.events, std::vector<std::string>{"connected 0"});
  EXPECT_NE(socket.LocalPort(), "0");  // the port actually bound
  ASSERT_TRUE(WaitFor([&] { return !server.received.empty(); }));
  EXPECT_EQ(server.received.front(), "ping");
  // The emptied queue is announced from the message loop, not from Send.
  ASSERT_TRUE(WaitFor([&] { return log.Count("sent 0") == 1; }));
}

TEST(WSocketUdp, DatagramsAreReadWithTheirSender) {
  test::UdpServer server;
  server.onDatagram = [](test::UdpServer& s, const std::string& data, const sockaddr_in& from) {
    s.SendTo("re:" + data, from);
  };
  TWSocket socket;
  std::string reply;
  sockaddr_in sender{};
  socket.OnDataAvailable = [&](TWSocket* s, int) {
    char buffer[64];
    socklen_t length = sizeof sender;
    const int n = s->ReceiveFrom(buffer, sizeof buffer, sender, length);
    if (n > 0) reply.assign(buffer, static_cast<std::size_t>(n));
  };
  socket.OnSessionConnected = [](TWSocket* s, int) { s->SendText("hello"); };
  Target(socket, "udp", server.Port());
  socket.Connect();
  ASSERT_TRUE(WaitFor([&] { return !reply.empty(); }));
  EXPECT_EQ(reply, "re:hello");
  EXPECT_EQ(ntohs(sender.sin_port), server.Port());
  EXPECT_EQ(socket.ReadCount(), 8);
}

TEST(WSocketConnect, UnresolvableHostReportsOneErrorInsideConnectAndOpensNoHandle) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  Target(socket, "tcp", 80, "no-such-host.invalid");
  socket.Connect();
  ASSERT_EQ(log.errors, 1);
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_EQ(socket.LastErrorMessage().rfind(
                "connect: WSocketResolveHost: Cannot convert host address 'no-such-host.invalid', Error #11", 0),
            0u)
      << socket.LastErrorMessage();
  EXPECT_EQ(socket.HSocket(), -1);
  EXPECT_EQ(socket.State(), wsClosed);
  test::Pump(50);
  EXPECT_EQ(log.events.size(), 1u);
}

TEST(WSocketConnect, RefusedTcpConnectReportsTheErrorThenCloses) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  std::vector<std::string> states;
  socket.OnChangeState = [&](TWSocket*, TSocketState, TSocketState to) { states.push_back(SocketStateName(to)); };
  Target(socket, "tcp", test::UnusedPort());
  socket.Connect();
  EXPECT_EQ(socket.State(), wsConnecting);
  ASSERT_TRUE(WaitFor([&] { return socket.State() == wsClosed; }));
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.front(), "connected " + std::to_string(wsa::kConnectionRefused));
  EXPECT_LE(log.Count("closed 0"), 1);
  EXPECT_EQ(log.errors, 0);
  EXPECT_EQ(states, (std::vector<std::string>{"wsOpened", "wsConnecting", "wsConnected", "wsClosed"}));
  EXPECT_EQ(socket.HSocket(), -1);
}

TEST(WSocketConnect, CheckedInOrderWithTheirTexts) {
  struct Case {
    const char* name;
    std::function<void(TWSocket&)> setup;
    const char* message;
  };
  const Case cases[] = {
      {"no port", [](TWSocket& s) { s.SetAddr("127.0.0.1"); }, "Connect: No Port Specified"},
      {"no address", [](TWSocket& s) { s.SetPort("7"); }, "Connect: No IP Address Specified"},
      {"no protocol",
       [](TWSocket& s) {
         s.SetPort("7");
         s.SetAddr("127.0.0.1");
         s.SetProto("");
       },
       "Connect: No Protocol Specified"},
      {"bad port",
       [](TWSocket& s) {
         s.SetPort("70000");
         s.SetAddr("127.0.0.1");
       },
       "connect: WSocketResolvePort: Invalid Port."},
      {"bad address",
       [](TWSocket& s) {
         s.SetPort("7");
         s.SetAddr("256.1.1.1");
       },
       "connect: WSocketResolveHost: '256.1.1.1' Invalid IP address."},
      {"unknown protocol",
       [](TWSocket& s) {
         s.SetPort("7");
         s.SetAddr("127.0.0.1");
         s.SetProto("nosuchproto");
       },
       "connect: WSocketResolveProto: Cannot convert protocol 'nosuchproto', Error #"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    c.setup(socket);
    socket.Connect();
    EXPECT_EQ(log.errors, 1);
    EXPECT_EQ(socket.LastErrorMessage().rfind(c.message, 0), 0u) << socket.LastErrorMessage();
    EXPECT_EQ(socket.HSocket(), -1);
  }
}

TEST(WSocketConnect, WithoutAnErrorHandlerFailuresAreThrown) {
  TWSocket socket;
  EXPECT_THROW(socket.Connect(), ESocketException);
}

TEST(WSocketClose, ResetsTheSettingsSoTheNextConnectNeedsThemAgain) {
  test::UdpServer server;
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  Target(socket, "udp", server.Port());
  socket.SetLocalPort("0");
  socket.Connect();
  ASSERT_EQ(socket.State(), wsConnected);
  socket.Close();
  EXPECT_EQ(socket.State(), wsClosed);
  EXPECT_EQ(socket.Proto(), "tcp");
  EXPECT_EQ(socket.LocalAddr(), "0.0.0.0");
  EXPECT_EQ(socket.LocalPort(), "0");
  EXPECT_EQ(socket.Port(), std::to_string(server.Port()));  // still readable, but no longer assigned
  socket.Connect();
  EXPECT_EQ(socket.LastErrorMessage(), "Connect: No Port Specified");
  // Assigning the same texts again makes them count.
  Target(socket, "udp", server.Port());
  socket.Connect();
  EXPECT_EQ(socket.State(), wsConnected);
}

TEST(WSocketClose, SessionClosedIsRaisedAtMostOncePerConnection) {
  test::TcpServer server;
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  Target(socket, "tcp", server.Port());
  socket.Connect();
  ASSERT_TRUE(WaitFor([&] { return socket.State() == wsConnected && server.HasClient(); }));
  server.CloseClient();  // the peer ends the connection
  ASSERT_TRUE(WaitFor([&] { return socket.State() == wsClosed; }));
  EXPECT_EQ(log.Count("closed 0"), 1);
  socket.Close();
  socket.Abort();
  test::Pump(50);
  EXPECT_EQ(log.Count("closed 0"), 1);
  EXPECT_EQ(log.errors, 0);
}

TEST(WSocketClose, CloseOnAClosedSocketRaisesNothing) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  int changes = 0;
  socket.OnChangeState = [&](TWSocket*, TSocketState, TSocketState) { ++changes; };
  socket.Close();
  socket.Abort();
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(changes, 0);
}

TEST(WSocketProperties, AddrPortProtoChangeOnlyWhileClosed) {
  test::UdpServer server;
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  Target(socket, "udp", server.Port());
  socket.Connect();
  socket.SetAddr("127.0.0.1");  // the same text: accepted silently
  EXPECT_EQ(log.errors, 0);
  socket.SetAddr("127.0.0.2");
  socket.SetPort("9");
  socket.SetProto("tcp");
  EXPECT_EQ(log.events, (std::vector<std::string>{"connected 0", "error Cannot change Addr if not closed",
                                                  "error Cannot change Port if not closed",
                                                  "error Cannot change Proto if not closed"}));
  EXPECT_EQ(socket.Addr(), "127.0.0.1");
  socket.SetLocalAddr("");
  EXPECT_EQ(socket.LocalAddr(), "0.0.0.0");
  socket.Close();
  socket.SetAddr("  example.org ");
  EXPECT_EQ(socket.Addr(), "example.org");
}

TEST(WSocketSend, SendBeforeConnectReportsNotConnected) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  EXPECT_EQ(socket.SendText("x"), -1);
  EXPECT_EQ(socket.LastError(), wsa::kNotConnected);
  EXPECT_EQ(socket.LastErrorMessage(), "Error 10057 in function Send\r\nSocket is not connected");
  EXPECT_EQ(log.Count("closed 10057"), 0);  // it was never open
}

TEST(WSocketTcp, StreamRoundTripAcrossManyChunks) {
  test::TcpServer server;
  std::string echoed;
  server.onLine = [&](test::TcpServer& s, const std::string& line) { s.Send(std::to_string(line.size()) + "\r\n"); };
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  const std::string big(10000, 'x');  // seven chunks of the send queue
  socket.OnSessionConnected = [&](TWSocket* s, int error) {
    log.Add("connected", error);
    EXPECT_EQ(s->SendText(big + "\r\n"), static_cast<int>(big.size() + 2));
  };
  socket.OnDataAvailable = [&](TWSocket* s, int) {
    char buffer[100];
    const int n = s->Receive(buffer, sizeof buffer);
    if (n > 0) echoed.append(buffer, static_cast<std::size_t>(n));
  };
  Target(socket, "tcp", server.Port());
  socket.Connect();
  ASSERT_TRUE(WaitFor([&] { return echoed == "10000\r\n"; }));
  ASSERT_EQ(server.lines.size(), 1u);
  EXPECT_EQ(server.lines[0], big);
  EXPECT_EQ(log.events.front(), "connected 0");
  EXPECT_GE(log.Count("sent 0"), 1);
}

// Counts the passes of the event loop, so a test can tell whether two events
// came from one dispatch.
struct LoopPasses {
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
      const int n = s->Receive(buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    };
    server.Send(std::string(50, 'd'));
    ASSERT_TRUE(WaitFor([&] { return got.size() == 50; }));
    ASSERT_EQ(passAtCall.size(), 5u);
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
  std::map<int, int> callsPerPass;
  std::size_t total = 0;
  socket.OnDataAvailable = [&](TWSocket* s, int) {
    ++callsPerPass[loop.passes];
    char byte = 0;
    if (s->Receive(&byte, 1) == 1) ++total;  // a slow reader: one byte per event
  };
  server.Send(std::string(20000, 'f'));
  ASSERT_TRUE(WaitFor([&] { return total == 20000; }, 20000));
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
  const Case cases[] = {{"abort", true, wsClosed}, {"keep", false, wsConnected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TcpServer server;
    TWSocket socket;
    int background = 0;
    socket.OnSessionConnected = [](TWSocket*, int) { throw std::runtime_error("handler failed"); };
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
  QPointer<TWSocket> socket = new TWSocket;
  bool handled = false;
  socket->OnDataAvailable = [&](TWSocket* s, int) {
    s->Abort();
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
    EXPECT_EQ(log.events, (std::vector<std::string>{"error DNS lookup: invalid host name.", "dns 10022"}));
  }
  {
    SCOPED_TRACE("unknown host");
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    socket.DnsLookup("no-such-host.invalid");
    ASSERT_TRUE(WaitFor([&] { return !log.events.empty(); }));
    EXPECT_EQ(log.events.front().rfind("dns 110", 0), 0u) << log.events.front();
    EXPECT_TRUE(socket.DnsResult().empty());
  }
  {
    SCOPED_TRACE("abort while pending");
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    HostLookups::SetResolverForTesting([released](const std::string&) {
      released.wait();
      return HostLookupResult{0, {"127.0.0.9"}};
    });
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    socket.DnsLookup("held.example");
    socket.Abort();
    EXPECT_EQ(log.events, std::vector<std::string>{"dns 10004"});
    release->set_value();
    test::Pump(100);  // the late answer is ignored
    HostLookups::SetResolverForTesting(nullptr);
    EXPECT_EQ(log.events, std::vector<std::string>{"dns 10004"});
    EXPECT_TRUE(socket.DnsResult().empty());
  }
}

}  // namespace
}  // namespace kesto
