// TMailChk against servers that misbehave on purpose: they flood, trickle,
// send NUL bytes, never answer or reset the connection. Every check must end
// through its events within its time-out, the memory it holds must stay
// bounded, and the GUI thread must keep running its other timers meanwhile.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/loopback_server.h"
#include "net/mail_chk.h"

namespace kesto {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The longest the GUI thread may go without running a timer: 50 ms, with room
// for the sanitizers' slowdown.
constexpr qint64 kMaxStallMs = kSanitized ? 250 : 50;
constexpr int kTimeOutSeconds = 2;

// Resident memory of this process in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Nanoseconds this thread has waited for a processor: on a busy machine a
// timer tick comes late because the thread was not run, which is no stall of
// its own. The kernel counts it in the second field of schedstat.
std::int64_t RunQueueWaitNs() {
  std::ifstream stat("/proc/thread-self/schedstat");
  std::int64_t running = 0, waiting = 0;
  stat >> running >> waiting;
  return waiting;
}

// Records the longest gap between the ticks of a 10 ms timer: the time the
// GUI thread spent inside one dispatch (running or blocked), with the time it
// only waited for a processor taken out. The raw gap is kept for the report.
class StallMeter {
 public:
  StallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 gap = clock_.restart();
      const std::int64_t waited = RunQueueWaitNs();
      largestRaw_ = std::max(largestRaw_, gap);
      largest_ = std::max(largest_, gap - (waited - waitedBefore_) / 1000000);
      waitedBefore_ = waited;
    });
    waitedBefore_ = RunQueueWaitNs();
    clock_.start();
    timer_.start(10);
  }
  qint64 LargestGapMs() const { return largest_; }
  qint64 LargestRawGapMs() const { return largestRaw_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  std::int64_t waitedBefore_ = 0;
  qint64 largest_ = 0;
  qint64 largestRaw_ = 0;
};

// A server that accepts, optionally greets, and resets the connection (an
// abortive close) at once or when the client first writes.
class ResetServer {
 public:
  explicit ResetServer(std::string greeting) : greeting_(std::move(greeting)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listen_, 4) != 0)
      ADD_FAILURE() << "cannot listen on loopback";
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptNotifier_ = std::make_unique<QSocketNotifier>(listen_, QSocketNotifier::Read);
    QObject::connect(acceptNotifier_.get(), &QSocketNotifier::activated, [this] { Accept(); });
  }
  ~ResetServer() {
    Reset();
    acceptNotifier_.reset();
    ::close(listen_);
  }
  std::uint16_t Port() const { return port_; }

 private:
  void Accept() {
    client_ = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client_ < 0) return;
    if (greeting_.empty()) return Reset();
    ::send(client_, greeting_.data(), greeting_.size(), MSG_NOSIGNAL);
    clientNotifier_ = std::make_unique<QSocketNotifier>(client_, QSocketNotifier::Read);
    QObject::connect(clientNotifier_.get(), &QSocketNotifier::activated, [this] { Reset(); });
  }
  void Reset() {
    clientNotifier_.reset();
    if (client_ < 0) return;
    const linger abortive{1, 0};
    ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(client_);
    client_ = -1;
  }

  std::string greeting_;
  int listen_ = -1;
  int client_ = -1;
  std::uint16_t port_ = 0;
  std::unique_ptr<QSocketNotifier> acceptNotifier_;
  std::unique_ptr<QSocketNotifier> clientNotifier_;
};

// Answers the login commands with +OK and then behaves as `after` says; the
// flood and trickle timers live as long as the peer.
struct Peer {
  std::unique_ptr<test::TcpServer> tcp;
  std::unique_ptr<ResetServer> reset;
  std::vector<std::unique_ptr<QTimer>> timers;
  std::uint16_t Port() const { return tcp ? tcp->Port() : reset->Port(); }

  // Sends `data` every `ms` milliseconds while a client is connected.
  void Repeat(int ms, std::string data) {
    auto timer = std::make_unique<QTimer>();
    test::TcpServer* server = tcp.get();
    QObject::connect(timer.get(), &QTimer::timeout, [server, data] {
      if (server->HasClient()) server->Send(data);
    });
    timer->start(ms);
    timers.push_back(std::move(timer));
  }
  // Answers USER and PASS (and STAT with `stat` when given).
  void Login(const std::string& stat = {}) {
    tcp->onLine = [stat](test::TcpServer& s, const std::string& line) {
      if (line.rfind("user", 0) == 0 || line.rfind("pass", 0) == 0) s.Send("+OK\r\n");
      if (line == "stat" && !stat.empty()) s.Send(stat);
    };
  }
};

std::unique_ptr<Peer> TcpPeer(const std::string& greeting) {
  auto peer = std::make_unique<Peer>();
  peer->tcp = std::make_unique<test::TcpServer>();
  peer->tcp->onAccept = [greeting](test::TcpServer& s) {
    if (!greeting.empty()) s.Send(greeting);
  };
  return peer;
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += piece;
  return out;
}

struct HostileCase {
  const char* name;
  std::function<std::unique_ptr<Peer>()> start;
  // The event after "disconnected"; none for a reset on accept, which may end
  // the check as a failed connection (nothing more) or as an error.
  const char* ending;
};

const HostileCase kCases[] = {
    {"flood of one endless line",
     [] {
       auto peer = TcpPeer("");
       peer->Repeat(0, std::string(64 * 1024, 'A'));
       return peer;
     },
     "error"},
    {"flood of well-formed lines that never finish the dialogue",
     [] {
       auto peer = TcpPeer("+OK ready\r\n");
       peer->Login("+OK\r\n");
       // STAT answered without a count, then an endless stream of the same.
       peer->Repeat(0, Repeated("+OK no count\r\n", 64 * 1024));
       return peer;
     },
     "timeout"},
    {"flood of NUL bytes",
     [] {
       auto peer = TcpPeer("");
       peer->Repeat(0, std::string(64 * 1024, '\0'));
       return peer;
     },
     "error"},
    {"NUL bytes inside the replies",
     [] {
       auto peer = TcpPeer(std::string("+OK\0ready\r\n", 11));
       peer->Login(std::string("+OK 3\0 12\r\n", 11));
       return peer;
     },
     "timeout"},
    {"NUL bytes before the greeting", [] { return TcpPeer(std::string("\0\0\0+OK\r\n", 8)); }, "error"},
    {"one byte a second",
     [] {
       auto peer = TcpPeer("");
       auto sent = std::make_shared<std::size_t>(0);
       auto timer = std::make_unique<QTimer>();
       test::TcpServer* server = peer->tcp.get();
       QObject::connect(timer.get(), &QTimer::timeout, [server, sent] {
         static const std::string greeting = "+OK ready\r\n";
         if (server->HasClient() && *sent < greeting.size()) server->Send(greeting.substr((*sent)++, 1));
       });
       timer->start(1000);
       peer->timers.push_back(std::move(timer));
       return peer;
     },
     "timeout"},
    {"silent after the greeting, never closing",
     [] {
       auto peer = TcpPeer("+OK ready\r\n");
       peer->tcp->onLine = [](test::TcpServer&, const std::string&) {};
       return peer;
     },
     "timeout"},
    {"never a word", [] { return TcpPeer(""); }, "timeout"},
    {"reset on accept",
     [] {
       auto peer = std::make_unique<Peer>();
       peer->reset = std::make_unique<ResetServer>("");
       return peer;
     },
     nullptr},
    {"reset when the client speaks",
     [] {
       auto peer = std::make_unique<Peer>();
       peer->reset = std::make_unique<ResetServer>("+OK ready\r\n");
       return peer;
     },
     "error"},
};

TEST(HostilePeers, EveryCheckEndsInTimeWithBoundedMemoryAndALiveEventLoop) {
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto peer = c.start();
    TMailChk checker;
    std::vector<std::string> events;
    checker.SetHost("127.0.0.1");
    checker.SetPort(std::to_string(peer->Port()));
    checker.SetUser("alice");
    checker.SetPass("secret");
    checker.SetTimeOut(kTimeOutSeconds);
    checker.OnGetMail = [&events](TMailChk*, int count) { events.push_back("mail " + std::to_string(count)); };
    checker.OnError = [&events](TMailChk*) { events.push_back("error"); };
    checker.OnTimeOut = [&events](TMailChk*) { events.push_back("timeout"); };
    checker.OnDisconnected = [&events](TMailChk*) { events.push_back("disconnected"); };

    const long residentBefore = ResidentKiB();
    long residentPeak = residentBefore;
    QTimer memoryWatch;
    QObject::connect(&memoryWatch, &QTimer::timeout,
                     [&residentPeak] { residentPeak = std::max(residentPeak, ResidentKiB()); });
    memoryWatch.start(50);
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    checker.CheckMail();
    const bool ended = test::WaitFor([&] { return !checker.Checking(); }, kTimeOutSeconds * 1000 + 3000);
    const qint64 tookMs = clock.elapsed();
    // Anything a late notification might still raise shows up now.
    test::Pump(200);

    EXPECT_TRUE(ended) << "still checking after " << tookMs << " ms";
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "disconnected");
    if (c.ending != nullptr) {
      EXPECT_EQ(events, (std::vector<std::string>{"disconnected", c.ending}));
    } else {
      EXPECT_LE(events.size(), 2u) << ::testing::PrintToString(events);
      if (events.size() == 2) {
        EXPECT_EQ(events[1], "error");
      }
    }
    EXPECT_LE(tookMs, kTimeOutSeconds * 1000 + 1000);
    // The client keeps at most one reply line (64 KiB) however much arrives;
    // a flood of two seconds on loopback is gigabytes.
    EXPECT_LT(residentPeak - residentBefore, 64 * 1024) << "KiB grown";
    EXPECT_LT(stalls.LargestGapMs(), kMaxStallMs);
    std::printf(
        "[ figures  ] %-58s ended after %5lld ms, longest stall %3lld ms (%3lld ms with waits for a "
        "processor), memory +%ld KiB\n",
        c.name, static_cast<long long>(tookMs), static_cast<long long>(stalls.LargestGapMs()),
        static_cast<long long>(stalls.LargestRawGapMs()), residentPeak - residentBefore);
  }
}

}  // namespace
}  // namespace kesto
