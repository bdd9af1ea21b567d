// The sensors the probes measure themselves (each CPU, a named interface)
// and the routing of all others to the platform's source.
#include "probes/machine_sensor_source.h"

#include <gtest/gtest.h>

#include "probes/network_monitor.h"
#include "probes/system_probe.h"
#include "support/fake_interfaces.h"
#include "support/fake_machine.h"

namespace kesto {
namespace {

// Stands for the platform's readers: remembers what was asked of it.
class FakeOtherSensors final : public SensorSource {
 public:
  // Records every name asked of it in a vector that the caller owns and must keep alive as long as
  // this object.
  explicit FakeOtherSensors(std::vector<SensorName>* opened) : opened_(opened) {}
  std::unique_ptr<SensorReader> Open(const SensorName& name) override {
    opened_->push_back(name);
    // Only the temp kind gets a reader, and that reader always gives 52.
    if (name.kind != SensorKind::temp) return nullptr;  // a machine with a thermometer only
    struct Fixed final : SensorReader {
      std::optional<double> Read(std::uint32_t) override { return 52.0; }
    };
    return std::make_unique<Fixed>();
  }

 private:
  std::vector<SensorName>* opened_;
};

SensorName Core(std::uint32_t core) { return SensorName{SensorKind::cpuCore, core, {}}; }
SensorName Net(SensorKind kind, std::string name) { return SensorName{kind, 0, std::move(name)}; }

// Members are built in declaration order: machine and table first, then network, whose clock reads
// tick through this. The source is made in the constructor, once probe exists and has refreshed.
struct SourceFixture : ::testing::Test {
  std::shared_ptr<test::FakeMachineState> machine = std::make_shared<test::FakeMachineState>();
  std::shared_ptr<test::FakeInterfaceState> table = std::make_shared<test::FakeInterfaceState>();
  std::uint32_t tick = 0;
  std::vector<SensorName> opened;
  std::unique_ptr<TSystemProbe> probe;
  TNetworkMonitor network{std::make_unique<test::FakeInterfaces>(table), [this] { return tick; }};
  std::unique_ptr<MachineSensorSource> source;

  SourceFixture() {
    machine->step = CpuTimes{50, 100};
    // Four configured cores make 0..3 the valid indexes, so Core(4) gets no reader.
    machine->configuredCores = 4;
    probe = std::make_unique<TSystemProbe>(std::make_unique<test::FakeMachine>(machine));
    probe->ProcessMessages = nullptr;
    probe->Refresh();
    source = std::make_unique<MachineSensorSource>(*probe, network, std::make_unique<FakeOtherSensors>(&opened));
  }
};

// Core readers keep the probe's per-core usage switched on while any of them lives. Opens that are
// rejected leave it off.
TEST_F(SourceFixture, CoreReaders) {
  // CPUs 0..3 are configured; cpu2 is offline.
  EXPECT_EQ(source->Open(Core(4)), nullptr);
  EXPECT_EQ(source->Open(Core(kMaxSensorCore + 1)), nullptr);
  EXPECT_FALSE(probe->CoreUsageWanted());

  auto cpu1 = source->Open(Core(1));
  auto cpu2 = source->Open(Core(2));
  ASSERT_TRUE(cpu1 && cpu2);
  EXPECT_TRUE(probe->CoreUsageWanted());
  EXPECT_EQ(cpu1->FullScale(), 100.0);
  EXPECT_EQ(cpu1->Read(0), std::nullopt);  // before any reading
  // Two snapshots in which cpu1 goes from {0, 0} to {30, 100}; its reader gives 100 minus 30 of
  // 100, which is 70. cpu2 appears in neither snapshot, so its reader stays empty.
  machine->cores = {{{0, {0, 0}}, {1, {0, 0}}, {3, {0, 0}}}, {{0, {0, 100}}, {1, {30, 100}}, {3, {0, 100}}}};
  probe->Refresh();
  EXPECT_EQ(cpu1->Read(0), std::nullopt);  // one reading is a baseline only
  probe->Refresh();
  EXPECT_EQ(cpu1->Read(0), 70.0);
  EXPECT_EQ(cpu2->Read(0), std::nullopt);

  cpu1.reset();
  // cpu2 still holds the switch on; only releasing the last core reader turns it off.
  EXPECT_TRUE(probe->CoreUsageWanted());
  cpu2.reset();
  EXPECT_FALSE(probe->CoreUsageWanted());
  // Core readers are served by the probe alone and never reach the platform source.
  EXPECT_TRUE(opened.empty());
}

TEST_F(SourceFixture, CoreCountUnknownTakesAnyCore) {
  machine->configuredCores.reset();
  // With the core count unknown, even the highest allowed index gets a reader.
  EXPECT_NE(source->Open(Core(kMaxSensorCore)), nullptr);
}

TEST_F(SourceFixture, InterfaceReaders) {
  // An empty interface name gets no reader.
  EXPECT_EQ(source->Open(Net(SensorKind::netIn, "")), nullptr);
  auto in = source->Open(Net(SensorKind::netIn, "eth0"));
  auto out = source->Open(Net(SensorKind::netOut, "eth0"));
  // An interface not there yet still has a reader: it may come.
  auto tunnel = source->Open(Net(SensorKind::netOut, "tun0"));
  ASSERT_TRUE(in && out && tunnel);
  EXPECT_TRUE(network.InterfaceSpeedWanted());
  EXPECT_EQ(in->FullScale(), std::nullopt);  // the board scales to the highest seen

  table->interfaces = std::vector<TMibIfRow>{{2, "eth0", 0, 0}};
  tick = 1000;
  network.SampleNetwork();
  table->interfaces = std::vector<TMibIfRow>{{2, "eth0", 2048, 1024}};
  tick = 2000;
  network.SampleNetwork();
  // 2048 bytes in and 1024 bytes out over 1000 ticks give 2 and 1 KiB/s. tun0 is not in the table,
  // so the tunnel reader stays empty.
  EXPECT_EQ(in->Read(2000), 2.0);
  EXPECT_EQ(out->Read(2000), 1.0);
  EXPECT_EQ(tunnel->Read(2000), std::nullopt);

  in.reset();
  EXPECT_EQ(out->Read(2000), 1.0);  // the other direction still wants eth0
  out.reset();
  // The tunnel reader still wants speeds, so releasing both eth0 readers is not enough to stop
  // them.
  EXPECT_TRUE(network.InterfaceSpeedWanted());
  tunnel.reset();
  EXPECT_FALSE(network.InterfaceSpeedWanted());
  EXPECT_TRUE(opened.empty());
}

TEST_F(SourceFixture, OtherSensorsGoToThePlatformSource) {
  const SensorName temp{SensorKind::temp, 0, "Tctl"};
  const SensorName battery{SensorKind::battery, 0, {}};
  const SensorName disk{SensorKind::diskUsed, 0, "/"};
  auto thermometer = source->Open(temp);
  ASSERT_NE(thermometer, nullptr);
  EXPECT_EQ(thermometer->Read(0), 52.0);
  EXPECT_EQ(source->Open(battery), nullptr);
  EXPECT_EQ(source->Open(disk), nullptr);
  // Each name reaches the platform source once, in the order asked, whether or not it yields a
  // reader.
  EXPECT_EQ(opened, (std::vector<SensorName>{temp, battery, disk}));
  EXPECT_FALSE(probe->CoreUsageWanted());
  EXPECT_FALSE(network.InterfaceSpeedWanted());

  // With no platform source, every kind the machine does not measure itself gets no reader, while
  // cores still get one.
  MachineSensorSource alone(*probe, network, nullptr);
  EXPECT_EQ(alone.Open(temp), nullptr);
  EXPECT_NE(alone.Open(Core(0)), nullptr);
}

}  // namespace
}  // namespace kesto
