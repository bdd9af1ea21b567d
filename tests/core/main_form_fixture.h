#pragma once
// A main window on fake machine figures, a settings file in a temp folder and
// scripted message boxes.
#include <gtest/gtest.h>

#include <memory>

#include "core/main_form.h"
#include "support/fake_interfaces.h"
#include "support/fake_machine.h"
#include "support/temp_dir.h"

namespace kesto::test {

// Blocks from the heap, so a real optimiser run in a test stays small and quick.
class HeapBlocks final : public BlockAllocator {
 public:
  void* Claim(std::size_t bytes) override { return ::operator new(bytes); }
  void Release(void* block, std::size_t) override { ::operator delete(block); }
};

struct MainFormFixture : ::testing::Test {
  TempDir dir;
  std::shared_ptr<FakeMachineState> machine = std::make_shared<FakeMachineState>();
  std::shared_ptr<FakeInterfaceState> interfaces = std::make_shared<FakeInterfaceState>();
  ScriptedMessageBoxes boxes;
  std::vector<std::string> trace;  // the inert steps, recorded when traceSteps is set
  bool traceSteps = false;
  std::unique_ptr<TMainForm> form;
  int defrags = 0;
  std::int64_t lastDefragMB = -1;
  std::function<void(std::int64_t)> runOptimiser;  // the form's own, before the test replaced it
  int terminated = 0;
  std::vector<std::string> started;  // command lines started as processes

  MainFormFixture() {
    machine->memory = MemoryMB(4096, 2048);
    // CPU counters that move 1000 ticks per sample with 20 % idle: 80 % busy.
    SetCpuUsage(80);
  }

  std::string SettingsPath() const { return dir.File("kestomon.ini"); }
  void Settings(const std::string& keys) { dir.Write("kestomon.ini", "[Kestomon]\n" + keys); }

  // Every following sample reports this CPU usage.
  void SetCpuUsage(int percent) { machine->step = CpuTimes{std::uint64_t(10 * (100 - percent)), 1000}; }

  void Start() {
    MainFormEnvironment env;
    env.programFolder = dir.Path() + "/";
    env.settingsPath = SettingsPath();
    env.machine = std::make_unique<FakeMachine>(machine);
    env.interfaces = std::make_unique<FakeInterfaces>(interfaces);
    env.optimiserMachine = std::make_unique<FakeMachine>(machine);
    env.blockAllocator = std::make_unique<HeapBlocks>();
    env.messageBoxes = &boxes;
    env.terminate = [this] { ++terminated; };
    if (traceSteps) env.trace = &trace;
    env.startProcess = [this](const std::string& commandLine) {
      started.push_back(commandLine);
      return true;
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

  // One probe measurement and the refresh cycle after it.
  void Cycle() { form->SystemProbe().Refresh(); }

  void Stop() { form.reset(); }
};

}  // namespace kesto::test
