#pragma once
// The tray icon's tip: the program's name and the figures a user looks up
// without opening the gadget (CPU, memory, swap, network, mail), and the
// last optimiser result.
//
// It is checked every refresh, so that check is cheap: the figures are
// rounded as the tip shows them and compared as whole numbers; the text is
// built only when one of them moved, from label templates translated and
// taken apart once.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "skinning/data_source.h"

namespace kesto {

// A translated text with %1..%9 in it, taken apart once into its literal
// pieces and argument places, so that filling it in is appending.
class TipTemplate {
 public:
  explicit TipTemplate(const QString& text);
  // Appends the text with its places filled from `args`; a place beyond
  // them is handed to `fill`, or left empty without one.
  void AppendTo(QString& out, std::initializer_list<QStringView> args,
                const std::function<void(QString&, int)>& fill = {}) const;

 private:
  struct Piece {
    QString literal;
    int argument = -1;  // 0-based; -1 for a literal
  };
  std::vector<Piece> pieces_;
};

// A speed as the tip shows it: tenths in its unit, which steps by 1024
// from KiB/s; "not measured" is nothing.
struct TipSpeed {
  std::int64_t tenths = 0;
  int unit = 0;  // 0 KB/s, 1 MB/s, 2 GB/s, 3 TB/s
  bool operator==(const TipSpeed&) const = default;
};
TipSpeed TipSpeedOf(double kibPerSecond);

// Available memory in tenths of a GiB, rounded to the nearest.
std::int64_t TenthsOfGigabyte(std::int64_t bytes);

// The figures of the tip, rounded as they are shown.
struct TrayTipFigures {
  std::int32_t cpu = -1;  // percent; -1 while not measured
  std::int64_t memoryFreeTenths = 0;
  std::int32_t memoryFreePercent = 0;
  std::int32_t swapPercent = -1;          // -1 when the machine has no swap
  std::optional<TipSpeed> netIn, netOut;  // only while the speeds are measured
  std::optional<std::int32_t> mail;       // only while mail is checked; -1 unknown
  bool operator==(const TrayTipFigures&) const = default;
};

// What the tip shows for `values`; the network line only when the speeds
// are measured, the mail line only when mail is checked.
TrayTipFigures TrayTipFiguresOf(const TSkinValues& values, bool network, bool mail);

// An optimiser run: available memory before and after, in bytes.
struct OptimiserResult {
  std::int64_t availableBefore = 0;
  std::int64_t availableAfter = 0;
  bool operator==(const OptimiserResult&) const = default;
};

// The texts of the tip, translated once.
struct TrayTipTexts {
  TrayTipTexts();
  QString title;
  TipTemplate cpu, memory, swap, network, mail, optimised;
  QString cpuUnknown, noSwap, unknown;
  TipTemplate speedUnits[4];
};

// The text of the tip: the title line, then a line per figure.
QString TrayTipText(const TrayTipFigures& figures, const std::optional<OptimiserResult>& optimised,
                    const TrayTipTexts& texts);

// The sentence that tells the result of an optimiser run, as the tip's last
// line and the tray's message show it: "Memory optimised: 1.2 GB → 1.9 GB
// available (+0.7 GB)".
QString OptimiserResultText(const OptimiserResult& result, const TrayTipTexts& texts);

// Keeps the tip: Update runs every refresh and hands `show` a new text only
// when a figure changed.
class TrayTip {
 public:
  explicit TrayTip(std::function<void(const QString&)> show) : show_(std::move(show)) {}

  // True when the tip changed (and was handed on).
  bool Update(const TrayTipFigures& figures);
  // The last optimiser run's result becomes part of the tip.
  void SetOptimiserResult(const OptimiserResult& result);
  // The labels again in the language now in force (after it was changed).
  void Retranslate();
  const TrayTipTexts& Texts() const { return texts_; }

 private:
  void Show();

  std::function<void(const QString&)> show_;
  TrayTipTexts texts_;
  std::optional<TrayTipFigures> shown_;
  std::optional<OptimiserResult> optimised_;
};

}  // namespace kesto
