// TWSocket over loopback: the synchronous cases, connecting, closing, the
// properties, sending and the error texts. The notifications that come from
// the event loop are in wsocket_events_test.cpp.
#include "net/wsocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/loopback_server.h"
#include "net/socket_errors.h"
#include "net/socket_event_log.h"
#include "net/socket_exception.h"

namespace kesto {
namespace {

using test::EventLog;
using test::Target;
using test::WaitFor;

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
    // Sending from inside the handler already works and returns the byte count, 4 for "ping".
    EXPECT_EQ(s->SendText("ping"), 4);
  };
  Target(socket, "udp", server.Port());
  // The flag is true only while Connect runs, so the handler's check proves that UDP raises
  // SessionConnected synchronously.
  insideConnect = true;
  socket.Connect();
  insideConnect = false;

  // Exactly one event has been logged by the time Connect returns; the sent event comes later.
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
    // Starts at the size of sender and is passed along with sender, which receives the peer's
    // address.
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
  // 8 equals the length of the one reply, "re:" plus "hello".
  EXPECT_EQ(socket.ReadCount(), 8);
}

TEST(WSocketConnect, UnresolvableHostReportsOneErrorInsideConnectAndOpensNoHandle) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  // A label over 63 characters: the resolver refuses it without asking anyone.
  const std::string host = std::string(64, 'a') + ".invalid";
  Target(socket, "tcp", 80, host);
  socket.Connect();
  // The failure is reported synchronously through the error handler, once, and no other event is
  // logged.
  ASSERT_EQ(log.errors, 1);
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_EQ(
      socket.LastErrorMessage().rfind("connect: WSocketResolveHost: Cannot convert host address '" + host + "': ", 0),
      0u)
      << socket.LastErrorMessage();
  // -1 means no handle was ever opened for the failed connect.
  EXPECT_EQ(socket.HSocket(), -1);
  EXPECT_EQ(socket.State(), wsClosed);
  test::Pump(50);
  // Still one event after pumping the loop: nothing follows the failure asynchronously.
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
  // A TCP connect returns while still in progress; the refusal arrives later from the event loop.
  EXPECT_EQ(socket.State(), wsConnecting);
  ASSERT_TRUE(WaitFor([&] { return socket.State() == wsClosed; }));
  ASSERT_FALSE(log.events.empty());
  // The refusal comes as SessionConnected carrying the refused code, not through the error
  // handler, which is why errors stays 0.
  EXPECT_EQ(log.events.front(), "connected " + std::to_string(wsa::kConnectionRefused));
  EXPECT_LE(log.Count("closed 0"), 1);
  EXPECT_EQ(log.errors, 0);
  // The state passes through wsConnected even though the connect failed, and ends at wsClosed.
  EXPECT_EQ(states, (std::vector<std::string>{"wsOpened", "wsConnecting", "wsConnected", "wsClosed"}));
  EXPECT_EQ(socket.HSocket(), -1);
}

TEST(WSocketConnect, CheckedInOrderWithTheirTexts) {
  struct Case {
    const char* name;
    std::function<void(TWSocket&)> setup;
    const char* message;
  };
  // Each case leaves exactly one setting missing or invalid, so the message names the check that
  // stopped Connect: the "Connect:" texts for settings not given, the "connect: WSocketResolve"
  // texts for ones that do not resolve.
  const Case cases[] = {
      {"no port", [](TWSocket& s) { s.SetAddr("127.0.0.1"); }, "Connect: No Port Specified"},
      {"no address", [](TWSocket& s) { s.SetPort("7"); }, "Connect: No IP Address Specified"},
      {"no protocol",
       [](TWSocket& s) {
         s.SetPort("7");
         s.SetAddr("127.0.0.1");
         // Proto is cleared explicitly because the socket otherwise has one; it reads "tcp" after
         // Close.
         s.SetProto("");
       },
       "Connect: No Protocol Specified"},
      {"bad port",
       [](TWSocket& s) {
         // Above 65535, the largest port number.
         s.SetPort("70000");
         s.SetAddr("127.0.0.1");
       },
       "connect: WSocketResolvePort: Invalid Port."},
      {"bad address",
       [](TWSocket& s) {
         s.SetPort("7");
         // 256 does not fit in one octet of a dotted address.
         s.SetAddr("256.1.1.1");
       },
       "connect: WSocketResolveHost: '256.1.1.1' Invalid IP address."},
      {"unknown protocol",
       [](TWSocket& s) {
         s.SetPort("7");
         s.SetAddr("127.0.0.1");
         s.SetProto("nosuchproto");
       },
       "connect: WSocketResolveProto: Cannot convert protocol 'nosuchproto': unknown protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWSocket socket;
    EventLog log;
    log.Attach(socket);
    c.setup(socket);
    socket.Connect();
    EXPECT_EQ(log.errors, 1);
    // Compared as a prefix, so extra text after the expected message still passes.
    EXPECT_EQ(socket.LastErrorMessage().rfind(c.message, 0), 0u) << socket.LastErrorMessage();
    EXPECT_EQ(socket.HSocket(), -1);
  }
}

TEST(WSocketConnect, WithoutAnErrorHandlerFailuresAreThrown) {
  TWSocket socket;
  // No handler is attached, so the failure to connect a socket with nothing set is thrown as
  // ESocketException.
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
  // Close puts Proto, LocalAddr and LocalPort back to their defaults and treats Port as no longer
  // assigned.
  socket.Close();
  EXPECT_EQ(socket.State(), wsClosed);
  EXPECT_EQ(socket.Proto(), "tcp");
  EXPECT_EQ(socket.LocalAddr(), "0.0.0.0");
  EXPECT_EQ(socket.LocalPort(), "0");
  EXPECT_EQ(socket.Port(), std::to_string(server.Port()));  // still readable, but no longer assigned
  socket.Connect();
  // Port still reads back but counts as unset, so Connect fails with the same text as when no port
  // was given.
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
  // Close and Abort after the peer has already closed must add neither a second closed event nor
  // an error.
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
  // A socket that was never opened raises no event and no state change on Close or Abort.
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
  // Each attempt while connected logs an error and leaves the value unchanged, as the check on
  // Addr below confirms.
  socket.SetAddr("127.0.0.2");
  socket.SetPort("9");
  socket.SetProto("tcp");
  EXPECT_EQ(log.events, (std::vector<std::string>{"connected 0", "error Cannot change Addr if not closed",
                                                  "error Cannot change Port if not closed",
                                                  "error Cannot change Proto if not closed"}));
  EXPECT_EQ(socket.Addr(), "127.0.0.1");
  socket.SetLocalAddr("");
  // An empty local address falls back to 0.0.0.0.
  EXPECT_EQ(socket.LocalAddr(), "0.0.0.0");
  socket.Close();
  socket.SetAddr("  example.org ");
  // Once the socket is closed the address is accepted, with the surrounding spaces trimmed.
  EXPECT_EQ(socket.Addr(), "example.org");
}

TEST(WSocketSend, SendBeforeConnectReportsNotConnected) {
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  // Without a connection SendText returns -1 and records the not-connected code.
  EXPECT_EQ(socket.SendText("x"), -1);
  EXPECT_EQ(socket.LastError(), wsa::kNotConnected);
  EXPECT_EQ(socket.LastErrorMessage(), "Send: Transport endpoint is not connected");
  EXPECT_EQ(log.Count("closed 10057"), 0);  // it was never open
}

TEST(WSocketTcp, StreamRoundTripAcrossManyChunks) {
  test::TcpServer server;
  std::string echoed;
  // The server answers each line with its length, so one 10000-byte line comes back as
  // "10000\r\n".
  server.onLine = [&](test::TcpServer& s, const std::string& line) { s.Send(std::to_string(line.size()) + "\r\n"); };
  TWSocket socket;
  EventLog log;
  log.Attach(socket);
  const std::string big(10000, 'x');  // seven chunks of the send queue
  socket.OnSessionConnected = [&](TWSocket* s, int error) {
    log.Add("connected", error);
    // SendText takes all 10002 bytes at once and returns that count, even though the queue sends
    // them in several chunks.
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
  // The server saw one line, byte for byte the sent text without its CRLF.
  EXPECT_EQ(server.lines[0], big);
  EXPECT_EQ(log.events.front(), "connected 0");
  EXPECT_GE(log.Count("sent 0"), 1);
}

}  // namespace
}  // namespace kesto
