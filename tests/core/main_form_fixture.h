#pragma once
// A main window on fake machine figures, a settings file in a temp folder and
// scripted message boxes.
#include <gtest/gtest.h>

#include <QTest>
#include <cerrno>

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/main_form.h"
#include "net/date_time.h"
#include "support/fake_desktop.h"
#include "support/fake_interfaces.h"
#include "support/fake_machine.h"
#include "support/fake_password_store.h"
#include "support/fake_sensors.h"
#include "support/temp_dir.h"

namespace kesto::test {

// A UDP port on 127.0.0.1 that takes datagrams and never answers.
struct SilentUdpServer {
  int fd = -1;
  std::uint16_t port = 0;
  void Open() {
    if (fd >= 0) return;
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  // The datagrams that arrived since the last call.
  int Received() {
    int count = 0;
    char buffer[512];
    while (fd >= 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) ++count;
    return count;
  }
  ~SilentUdpServer() {
    if (fd >= 0) ::close(fd);
  }
};

// A TCP port on 127.0.0.1 that takes connections and never says a word.
struct SilentTcpServer {
  int fd = -1;
  std::uint16_t port = 0;
  void Open() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  // The connections that arrived within `waitMs`, the event loop running meanwhile.
  int Accepted(int waitMs = 2000) {
    int count = 0;
    for (int waited = 0; waited <= waitMs; waited += 10) {
      for (int client; (client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count)
        clients.push_back(client);
      if (count > 0) break;
      QTest::qWait(10);
    }
    return count;
  }
  std::vector<int> clients;
  ~SilentTcpServer() {
    for (int client : clients) ::close(client);
    if (fd >= 0) ::close(fd);
  }
};

// A wall clock and a system clock the test sets and reads.
// Local time is ahead of UTC by utcOffset, so a clock set from the local time
// instead of UTC shows.
struct FakeClocks final : WallClock {
  double local = 45000.5;       // 2023-03-15 12:00 local
  double utcOffset = 1.0 / 24;  // one hour ahead of UTC
  TimeFields UtcNow() override { return DecodeDateTime(local - utcOffset); }
  double LocalNow() override { return local; }
};
struct FakeSystemClock final : SystemClock {
  FakeSystemClock(std::vector<double>* sets, std::string* refusal, ClockSyncState* sync, bool* notPermitted)
      : sets_(sets), refusal_(refusal), sync_(sync), notPermitted_(notPermitted) {}
  ClockSetResult SetUtcTime(double utcDateTime, double /*offsetSeconds*/) override {
    sets_->push_back(utcDateTime);
    return refusal_->empty() ? ClockSetResult{true, "", false} : ClockSetResult{false, *refusal_, *notPermitted_};
  }
  ClockSyncState SyncState() override { return *sync_; }

 private:
  std::vector<double>* sets_;
  std::string* refusal_;
  ClockSyncState* sync_;
  bool* notPermitted_;
};

// Blocks from the heap, so a real optimiser run in a test stays small and quick.
class HeapBlocks final : public BlockAllocator {
 public:
  explicit HeapBlocks(const bool* refuse = nullptr) : refuse_(refuse) {}
  void* Claim(std::size_t bytes) override {
    if (refuse_ != nullptr && *refuse_) {
      errno = ENOMEM;
      return nullptr;
    }
    return ::operator new(bytes);
  }
  void Release(void* block, std::size_t) override { ::operator delete(block); }

 private:
  const bool* refuse_;
};

struct MainFormFixture : ::testing::Test {
  TempDir dir;
  std::shared_ptr<FakeMachineState> machine = std::make_shared<FakeMachineState>();
  std::shared_ptr<FakeInterfaceState> interfaces = std::make_shared<FakeInterfaceState>();
  // The platform's sensors: none unless a test gives some.
  std::shared_ptr<FakeSensorState> sensors = std::make_shared<FakeSensorState>();
  ScriptedMessageBoxes boxes;
  // What the window asked of the desktop (stacking, hot keys, tray), in order.
  std::shared_ptr<EventLog> desktop = std::make_shared<EventLog>();
  std::shared_ptr<FakeTrayState> tray = std::make_shared<FakeTrayState>();
  std::unique_ptr<TMainForm> form;
  int defrags = 0;
  bool refuseBlocks = false;  // the optimiser's memory refuses every block
  std::int64_t lastDefragMB = -1;
  std::function<void(std::int64_t)> runOptimiser;  // the form's own, before the test replaced it
  int terminated = 0;
  // Where the optimiser reads the memory; the fake machine when unset.
  std::function<std::unique_ptr<MachineSource>()> makeOptimiserMachine;
  std::shared_ptr<EventLog> started = std::make_shared<EventLog>();  // "start <command line>"
  std::vector<std::string> dialogs;                                  // captions of the dialogs opened
  std::function<void(QDialog&)> onDialog;                            // what the "user" does in an opened dialog
  std::shared_ptr<FakeClocks> clocks = std::make_shared<FakeClocks>();
  std::vector<double> clockSets;     // every UTC date-time the system clock was set to
  std::string clockRefusal;          // non-empty: setting the clock fails with this reason
  bool clockNotPermitted = true;     // ... for want of the right
  ClockSyncState clockSync;          // what the system says of its own synchronisation
  SilentUdpServer silentTimeServer;  // a time server that never answers
  std::string commandSocket;         // where the window takes commands from other processes; empty: nowhere
  // The keyring of the mail password: none unless a test switches it on.
  std::shared_ptr<FakeKeyring> keyring = [] {
    auto none = std::make_shared<FakeKeyring>();
    none->service = false;
    return none;
  }();

  MainFormFixture() {
    machine->memory = MemoryMB(4096, 2048);
    // CPU counters that move 1000 ticks per sample with 20 % idle: 80 % busy.
    SetCpuUsage(80);
  }

  std::string SettingsPath() const { return dir.File("kestomon.ini"); }
  void Settings(const std::string& keys) { dir.Write("kestomon.ini", "[Kestomon]\n" + keys); }

  // The digit glyphs 0.bmp ... 9.bmp a meter needs, in a skin folder of `dir`.
  void WriteDigitGlyphs(const std::string& folder) const {
    for (char d = '0'; d <= '9'; ++d) {
      QImage glyph(4, 6, QImage::Format_RGB32);
      glyph.fill(Qt::white);
      glyph.save(QString::fromStdString(dir.File(folder + d + ".bmp")), "BMP");
    }
  }

  // Every following sample reports this CPU usage.
  void SetCpuUsage(int percent) { machine->step = CpuTimes{std::uint64_t(10 * (100 - percent)), 1000}; }

  // Time queries go to a local server that never answers.
  void UseSilentTimeServer() {
    silentTimeServer.Open();
    // The port goes with the server, as the settings dialog writes it.
    form->State.SNTPServer = "127.0.0.1:" + std::to_string(silentTimeServer.port);
  }

  HotKeyMechanism hotKeyMechanism = HotKeyMechanism::X11Grabs;  // what the fake grabber says it is
  std::vector<HotKeyParts> hotKeysHeldElsewhere;                // what it refuses

  void Start() {
    MainFormEnvironment env;
    env.programFolder = dir.Path() + "/";
    env.settingsPath = SettingsPath();
    env.machine = std::make_unique<FakeMachine>(machine);
    env.interfaces = std::make_unique<FakeInterfaces>(interfaces);
    env.sensors = std::make_unique<FakeSensors>(sensors);
    env.optimiserMachine = makeOptimiserMachine ? makeOptimiserMachine() : std::make_unique<FakeMachine>(machine);
    env.blockAllocator = std::make_unique<HeapBlocks>(&refuseBlocks);
    env.wallClock = clocks;
    env.systemClock = std::make_unique<FakeSystemClock>(&clockSets, &clockRefusal, &clockSync, &clockNotPermitted);
    env.messageBoxes = &boxes;
    env.terminate = [this] { ++terminated; };
    env.windowStacking = std::make_shared<FakeWindowStacking>(desktop);
    env.hotKeyGrabber = std::make_unique<FakeHotKeyGrabber>(desktop, hotKeyMechanism, hotKeysHeldElsewhere);
    env.trayBackend = FakeTrayBackend::Maker(desktop, tray);
    env.processStarter = std::make_unique<FakeProcessStarter>(started);
    env.commandSocketPath = commandSocket;
    env.passwordStore = std::make_unique<FakePasswordStore>(keyring);
    env.runDialog = [this](QDialog& dialog) {
      dialogs.push_back(dialog.windowTitle().toStdString());
      if (onDialog) onDialog(dialog);
    };
    form = std::make_unique<TMainForm>(std::move(env));
    runOptimiser = form->RunDefrag;
    form->RunDefrag = [this](std::int64_t megabytes) {
      ++defrags;
      lastDefragMB = megabytes;
    };
    defrags = 0;
    form->SystemProbe().ProcessMessages = nullptr;
  }

  // How often a dialog with this caption was opened.
  int Opened(const std::string& caption) const {
    return static_cast<int>(std::count(dialogs.begin(), dialogs.end(), caption));
  }

  // How often the log holds `event`.
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(desktop->begin(), desktop->end(), event));
  }

  // One probe measurement and the refresh cycle after it.
  void Cycle() { form->SystemProbe().Refresh(); }

  void Stop() { form.reset(); }
};

}  // namespace kesto::test
