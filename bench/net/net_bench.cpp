// Costs on the network clients' paths: framing POP3 replies, checking an SNTP
// reply, scrambling a password, and pushing data through TWSocket's receive
// path on loopback.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <string>

#include "net/encrypt.h"
#include "net/pop3_dialogue.h"
#include "net/sntp_packet.h"
#include "net/wsocket.h"

namespace {

void BM_Pop3Framing(benchmark::State& state) {
  std::string stream;
  for (int i = 0; i < 100; ++i) stream += "+OK " + std::to_string(i) + " 34567\r\n";
  // The stream is 100 lines of 13 or 14 bytes, 1390 in all. A cut of 1 feeds it byte by byte, 127
  // in eleven pieces, 1024 in two.
  const auto cut = static_cast<std::size_t>(state.range(0));
  std::string line;
  for (auto _ : state) {
    // A fresh reader each iteration, so no partial line carries over from the last one.
    kesto::Pop3LineReader reader;
    for (std::size_t at = 0; at < stream.size(); at += cut) {
      // The last piece is shorter: with a cut of 127 it starts at 1270 and is 120 bytes.
      reader.Append(stream.data() + at, std::min(cut, stream.size() - at));
      while (reader.Next(line) == kesto::Pop3LineReader::Result::Line) benchmark::DoNotOptimize(line);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Pop3Framing)->Arg(1)->Arg(127)->Arg(1024);

void BM_SntpReplyCheck(benchmark::State& state) {
  const kesto::NtpTimestamp t1 = kesto::NtpFromParts(3923553600u, 42);
  std::uint8_t reply[48] = {0x24, 2};
  // The same timestamp goes into the reply and serves as the request time, so the check sees its
  // own request echoed back.
  std::copy(t1.begin(), t1.end(), reply + 24);
  for (auto _ : state) {
    const auto times = kesto::CheckSntpReply(reply, sizeof reply, t1);
    benchmark::DoNotOptimize(kesto::SntpClockError(t1, times->receive, times->transmit, t1));
  }
}
BENCHMARK(BM_SntpReplyCheck);

void BM_EncryptPassword(benchmark::State& state) {
  kesto::TEncrypt scrambler;
  scrambler.SetTextRange(kesto::kAllTextRanges);
  scrambler.SetKey("pKdwwtRLMx");
  const std::string password(static_cast<std::size_t>(state.range(0)), 'p');
  for (auto _ : state) benchmark::DoNotOptimize(scrambler.DecryptText(scrambler.EncryptText(password)));
}
BENCHMARK(BM_EncryptPassword)->Arg(8)->Arg(64);

// Bytes a peer writes in one burst, read back through OnDataAvailable.
void BM_SocketReceivePath(benchmark::State& state) {
  int argc = 1;
  char name[] = "net_bench";
  char* argv[] = {name, nullptr};
  // Static, so at most one application object is made for all runs; an existing instance is used
  // as it is.
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The address was bound with port zero, so the kernel chose a free port; this reads that port
  // back for the client.
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  ::listen(listener, 1);
  kesto::TWSocket socket;
  socket.SetAddr("127.0.0.1");
  socket.SetPort(std::to_string(ntohs(address.sin_port)));
  socket.Connect();
  // The handshake completes in the kernel, so accept returns; events then run until the socket
  // itself reports connected.
  const int peer = ::accept(listener, nullptr, nullptr);
  while (socket.State() != kesto::wsConnected) QCoreApplication::processEvents();
  std::size_t got = 0;
  // Each notification takes at most 1024 bytes, so a 64 KiB burst needs at least 64 reads before
  // the timed loop ends.
  socket.OnDataAvailable = [&](kesto::TWSocket* s, int) {
    char buffer[1024];
    const int n = s->Receive(buffer, sizeof buffer);
    if (n > 0) got += static_cast<std::size_t>(n);
  };
  const std::string burst(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    // Cleared for each burst; the loop below waits for exactly one burst's bytes.
    got = 0;
    ::send(peer, burst.data(), burst.size(), 0);
    while (got < burst.size()) QCoreApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
  socket.Abort();
  ::close(peer);
  ::close(listener);
}
BENCHMARK(BM_SocketReceivePath)->Arg(128)->Arg(64 * 1024);

}  // namespace

// The generated main makes no application object; the socket benchmark makes its own.
BENCHMARK_MAIN();
