/*
 * Checks the tray tip. TrayTipFiguresOf picks the shown figures out of a TSkinValues. TrayTipText
 * lays them out one per line, with an optional memory-optimiser line at the end. TrayTip hands a
 * text to its callback only when a figure as shown would change. Sizes are binary, so a GB is 1024
 * MB and speeds step by 1024 from KB/s.
 */
#include "skinning/tray_tip.h"

#include <gtest/gtest.h>

#include <limits>

namespace kesto {
namespace {

// One mebibyte in bytes, the unit the memory figures are given in.
constexpr std::int64_t kMB = 1048576;
constexpr std::int64_t kGB = 1024 * kMB;

// 3172 of 8192 MB free shows as "3.1 GB free (39%)": 3172/1024 is 3.098 and 3172/8192 is 38.7 %.
TSkinValues Values() {
  TSkinValues v;
  v.Kernel.CPUUsage = 12;
  v.Memory.PhysicalTotal = 8 * kGB;
  v.Memory.PhysicalFree = 3 * kGB + 100 * kMB;  // 3.1 GB, 39 %
  v.Memory.PageFileTotal = 2 * kGB;
  v.Memory.SwapUsage = 7;
  v.NetInSpeed = 1.24;
  v.NetOutSpeed = 0.25;
  v.MailCount = 2;
  return v;
}

TEST(TrayTipText, LinesForTheFigures) {
  const TrayTipTexts texts;
  struct Case {
    const char* name;
    std::function<void(TSkinValues&)> set;
    // Whether speeds and mail are measured; each adds its line only when true.
    bool network, mail;
    const char* expected;
  } const cases[] = {
      {"every figure", [](TSkinValues&) {}, true, true,
       "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 7% used\nNetwork ↓ 1.2 KB/s ↑ 0.3 KB/s\nMail 2"},
      {"no network or mail line when neither is measured", [](TSkinValues&) {}, false, false,
       "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 7% used"},
      {"nothing measured yet",
       [](TSkinValues& v) {
         // Default values show CPU as "-" and a zero page file as "No swap".
         v = TSkinValues{};
         v.MailCount = -1;
       },
       true, true, "Kestomon\nCPU -\nMemory 0.0 GB free (0%)\nNo swap\nNetwork ↓ 0.0 KB/s ↑ 0.0 KB/s\nMail -"},
      {"speeds step up by 1024",
       [](TSkinValues& v) {
         // 999.94 still fits as "999.9 KB/s"; 1536 × 1024 KB/s is two steps of 1024 up, 1.5 GB/s.
         v.NetInSpeed = 999.94;
         v.NetOutSpeed = 1536.0 * 1024;
       },
       true, false, "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 7% used\nNetwork ↓ 999.9 KB/s ↑ 1.5 GB/s"},
      {"999.95 KB/s is shown as 1.0 MB/s", [](TSkinValues& v) { v.NetInSpeed = 999.95; }, true, false,
       "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 7% used\nNetwork ↓ 1.0 MB/s ↑ 0.3 KB/s"},
      {"speeds that cannot be measured",
       [](TSkinValues& v) {
         // A speed that is not a number or is negative shows as 0.0 KB/s.
         v.NetInSpeed = std::numeric_limits<double>::quiet_NaN();
         v.NetOutSpeed = -3;
       },
       true, false, "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 7% used\nNetwork ↓ 0.0 KB/s ↑ 0.0 KB/s"},
  };
  for (const Case& c : cases) {
    TSkinValues v = Values();
    c.set(v);
    EXPECT_EQ(TrayTipText(TrayTipFiguresOf(v, c.network, c.mail), std::nullopt, texts).toStdString(), c.expected)
        << c.name;
  }
}

TEST(TrayTipText, OptimiserResultTellsTheChangeHonestly) {
  const TrayTipTexts texts;
  struct Case {
    const char* name;
    std::int64_t before, after;
    const char* expected;
  } const cases[] = {
      {"a gain", 1229 * kMB, 1946 * kMB, "Memory optimised: 1.2 GB → 1.9 GB available (+0.7 GB)"},
      {"no change", 2 * kGB, 2 * kGB + kMB, "Memory optimised: 2.0 GB → 2.0 GB available (±0.0 GB)"},
      {"a loss", 2 * kGB, kGB + 700 * kMB, "Memory optimised: 2.0 GB → 1.7 GB available (-0.3 GB)"},
      {"nothing could be read", 0, 0, "Memory optimised: 0.0 GB → 0.0 GB available (±0.0 GB)"},
  };
  // 1229 and 1946 MB differ by 717 MB, so "+0.7 GB"; a change that rounds to zero is written with
  // ±.
  for (const Case& c : cases)
    EXPECT_EQ(OptimiserResultText({c.before, c.after}, texts).toStdString(), c.expected) << c.name;
  const TrayTipFigures figures = TrayTipFiguresOf(Values(), false, false);
  EXPECT_EQ(TrayTipText(figures, OptimiserResult{kGB, 2 * kGB}, texts).toStdString(),
            "Kestomon\nCPU 12%\nMemory 3.1 GB free (39%)\nSwap 7% used\n"
            "Memory optimised: 1.0 GB → 2.0 GB available (+1.0 GB)");
}

TEST(TrayTip, BuiltOnlyWhenAShownFigureMoved) {
  std::vector<std::string> shown;
  TrayTip tip([&](const QString& text) { shown.push_back(text.toStdString()); });
  // The cases change this one value in turn, so each builds on the ones before.
  TSkinValues v = Values();
  EXPECT_TRUE(tip.Update(TrayTipFiguresOf(v, true, true)));
  EXPECT_EQ(shown.size(), 1u);

  struct Case {
    const char* name;
    std::function<void(TSkinValues&)> change;
    bool rebuilt;
  } const cases[] = {
      {"nothing changed", [](TSkinValues&) {}, false},
      {"memory moved less than a tenth of a GB", [](TSkinValues& m) { m.Memory.PhysicalFree += kMB; }, false},
      {"a speed moved within its tenth", [](TSkinValues& m) { m.NetInSpeed = 1.21; }, false},
      {"a figure the tip does not show", [](TSkinValues& m) { m.Memory.VirtualFree = 5; }, false},
      {"CPU moved", [](TSkinValues& m) { m.Kernel.CPUUsage = 13; }, true},
      {"a speed moved a tenth", [](TSkinValues& m) { m.NetOutSpeed = 0.4; }, true},
      {"mail arrived", [](TSkinValues& m) { m.MailCount = 3; }, true},
      {"the same again", [](TSkinValues&) {}, false},
  };
  for (const Case& c : cases) {
    const std::size_t before = shown.size();
    c.change(v);
    EXPECT_EQ(tip.Update(TrayTipFiguresOf(v, true, true)), c.rebuilt) << c.name;
    // Each rebuild hands over exactly one text.
    EXPECT_EQ(shown.size() - before, c.rebuilt ? 1u : 0u) << c.name;
  }
  EXPECT_EQ(shown.back(),
            "Kestomon\nCPU 13%\nMemory 3.1 GB free (39%)\nSwap 7% used\nNetwork ↓ 1.2 KB/s ↑ 0.4 KB/s\nMail 3");

  tip.SetOptimiserResult({kGB, 2 * kGB});
  // One text at the start plus three rebuilds make four; the result adds the fifth without waiting
  // for an Update.
  EXPECT_EQ(shown.size(), 5u) << "the result is shown at once";
  EXPECT_NE(shown.back().find("(+1.0 GB)"), std::string::npos);
}

TEST(TipTemplate, FillsItsPlacesInAnyOrder) {
  QString out;
  // %3 has no argument and becomes empty; the % of "100%" has no digit after it and stays as
  // written.
  TipTemplate(QStringLiteral("%2 / %1 (%3) 100%")).AppendTo(out, {u"a", u"b"});
  EXPECT_EQ(out, QStringLiteral("b / a () 100%")) << "a missing argument is left empty";
}

}  // namespace
}  // namespace kesto
