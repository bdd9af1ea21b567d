// What the tray tells without the gadget being opened: the tip's figures,
// the mail count before it is known, and the optimiser's result.
#include <QFile>

#include <algorithm>
#include <set>

#include "main_form_fixture.h"
#include "probes/linux/proc_machine_source.h"

namespace kesto {
namespace {

struct TrayFeedback : test::MainFormFixture {
  void StartFresh(const std::string& keys = "") {
    Settings(keys);
    Start();
    desktop->clear();
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(desktop->begin(), desktop->end(), entry));
  }
};

TEST_F(TrayFeedback, TipListsTheFiguresAndIsHandedOverOnlyWhenOneMoves) {
  machine->memory = test::MemoryMB(8192, 3174, 2048, 1024);  // 3.1 GB (39 %) free, half the swap used
  SetCpuUsage(12);
  StartFresh();
  form->SystemProbe().Refresh();
  EXPECT_EQ(tray->tip, "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 50% used");

  const int handed = tray->tips;
  machine->memory = test::MemoryMB(8192, 3175, 2048, 1024);  // less than a tenth of a GB
  form->SystemProbe().Refresh();
  form->SystemProbe().Refresh();
  EXPECT_EQ(tray->tips, handed) << "the same figures are not handed over again";

  SetCpuUsage(40);
  form->SystemProbe().Refresh();  // the counters' step moves at the next sample
  form->SystemProbe().Refresh();
  EXPECT_EQ(tray->tip, "Kestomon\nCPU 40%\nMemory 3.1 GB free (39%)\nSwap 50% used");
}

TEST_F(TrayFeedback, MailCountIsADashUntilACheckHasCounted) {
  StartFresh("TrayInfo=10\n");
  form->SystemProbe().Refresh();
  EXPECT_EQ(form->State.TrayText, "-");
  // The dash: the only row drawn is the middle one.
  std::set<int> rows;
  for (int y = 0; y < tray->picture.height(); ++y)
    for (int x = 0; x < tray->picture.width(); ++x)
      if (qAlpha(tray->picture.pixel(x, y)) != 0) rows.insert(y);
  EXPECT_EQ(rows, std::set<int>{7});
  EXPECT_NE(tray->tip.find("\nMail -"), std::string::npos) << tray->tip;

  form->MailChkGetMail(3);
  form->SystemProbe().Refresh();
  EXPECT_EQ(form->State.TrayText, "3");
  EXPECT_NE(tray->tip.find("\nMail 3"), std::string::npos) << tray->tip;

  form->MailChkError();  // the count is no longer known
  form->SystemProbe().Refresh();
  EXPECT_EQ(form->State.TrayText, "-");
}

TEST_F(TrayFeedback, OptimiserTellsHowMuchMemoryBecameAvailable) {
  struct Case {
    const char* after;
    const char* message;
  } const cases[] = {
      {"meminfo_optimiser_gain", "Memory optimised: 1.2 GB → 1.9 GB available (+0.7 GB)"},
      {"meminfo_optimiser_loss", "Memory optimised: 1.2 GB → 1.1 GB available (-0.1 GB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const std::string fixtures = std::string(KESTO_FIXTURES) + "/proc/";
    const std::string meminfo = dir.File("meminfo");
    QFile::remove(QString::fromStdString(meminfo));
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(fixtures + "meminfo_optimiser_before"), QString::fromStdString(meminfo)));
    makeOptimiserMachine = [&] {
      return std::make_unique<ProcMachineSource>(ProcPaths{meminfo, fixtures + "stat", "/proc/self/statm"});
    };
    StartFresh("DefragValue=4\n");
    form->SystemProbe().Refresh();
    // The run frees the memory while it reports its progress (written in
    // place: the reader keeps the file open).
    form->MaxMem().ProcessMessages = [&] { dir.Write("meminfo", test::ReadFile(fixtures + c.after)); };
    runOptimiser(4);
    EXPECT_EQ(Count(std::string("tray message Kestomon: ") + c.message), 1) << testing::PrintToString(*desktop);
    EXPECT_EQ(tray->tip.substr(tray->tip.rfind('\n') + 1), c.message) << "the tip keeps the result";
    form.reset();
  }
}

}  // namespace
}  // namespace kesto
