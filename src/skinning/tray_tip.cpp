/*
 * Builds the tray tooltip. TrayTipFiguresOf reduces the skin values to the figures shown
 * (percents, tenths of a gigabyte, scaled speeds). TrayTipText writes those figures through the
 * TipTemplate pieces that TrayTipTexts translates once. Each number is formatted by NumberText
 * into a small buffer of its own. TrayTip keeps the last figures it showed and calls its show_
 * callback when they change, or when the optimiser result or the language changes after something
 * has been shown.
 */
#include "skinning/tray_tip.h"

#include <QCoreApplication>

#include <cmath>

namespace kesto {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("kesto::TrayTip", text); }

// Percent of `part` in `whole`, to the nearest; 0 for an unknown whole.
std::int32_t Percent(std::int64_t part, std::int64_t whole) {
  // Rounded to nearest: 512 of 2048 gives 25.
  if (whole <= 0) return 0;
  return static_cast<std::int32_t>(
      std::llround(static_cast<long double>(part) * 100 / static_cast<long double>(whole)));
}

// A number written into a buffer of its own: the tip is built with nearly
// every refresh, and formatting through the C library or a QString of its
// own for each figure cost more than all the rest of it.
class NumberText {
 public:
  // `value` as a whole number.
  static NumberText Whole(std::int64_t value) {
    NumberText text;
    text.Write(value, false, false);
    return text;
  }
  // "12.3" from 123 tenths; "+" before a gain when `sign`.
  static NumberText Tenths(std::int64_t tenths, bool sign = false) {
    NumberText text;
    text.Write(tenths, true, sign);
    return text;
  }
  QStringView View() const { return QStringView(buffer_ + begin_, buffer_ + kSize); }

 private:
  static constexpr int kSize = 32;
  void Write(std::int64_t value, bool tenths, bool sign) {
    // Written from the end; the magnitude unsigned so that the smallest value has one.
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char16_t* p = buffer_ + kSize;
    // Tenths 123 writes "3", ".", then "12", giving "12.3"; 5 gives "0.5" because the loop below
    // always writes at least one digit.
    if (tenths) {
      *--p = static_cast<char16_t>(u'0' + magnitude % 10);
      *--p = u'.';
      magnitude /= 10;
    }
    do {
      *--p = static_cast<char16_t>(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    // Zero gets neither sign, which is why OptimiserResultText shows an unchanged figure as
    // "±0.0".
    if (negative)
      *--p = u'-';
    else if (sign && value > 0)
      *--p = u'+';
    begin_ = static_cast<int>(p - buffer_);
  }
  // 32 units hold the 20 digits of the largest magnitude plus a point and a sign.
  char16_t buffer_[kSize];
  int begin_ = kSize;  // an offset, so that a copy is whole
};

// A speed with its unit: "1.2 KB/s".
void AppendSpeed(QString& out, const TipSpeed& speed, const TrayTipTexts& texts) {
  texts.speedUnits[speed.unit].AppendTo(out, {NumberText::Tenths(speed.tenths).View()});
}

}  // namespace

TipTemplate::TipTemplate(const QString& text) {
  QString literal;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // "%" followed by 1 to 9 is an argument place whose index is the digit minus one; "%0", or a
    // "%" at the end, as in "CPU %1%", stays literal.
    if (c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      if (!literal.isEmpty()) pieces_.push_back({std::exchange(literal, QString()), -1});
      pieces_.push_back({QString(), text[i + 1].unicode() - u'1'});
      ++i;
    } else {
      literal += c;
    }
  }
  if (!literal.isEmpty()) pieces_.push_back({literal, -1});
}

void TipTemplate::AppendTo(QString& out, std::initializer_list<QStringView> args,
                           const std::function<void(QString&, int)>& fill) const {
  for (const Piece& piece : pieces_) {
    // Places beyond the given arguments go to fill; with no fill they add nothing.
    if (piece.argument < 0)
      out += piece.literal;
    else if (static_cast<std::size_t>(piece.argument) < args.size())
      out += *(args.begin() + piece.argument);
    else if (fill)
      fill(out, piece.argument);
  }
}

TipSpeed TipSpeedOf(double kibPerSecond) {
  TipSpeed speed;
  // NaN, infinite or negative speeds return a default-constructed TipSpeed.
  if (!std::isfinite(kibPerSecond) || kibPerSecond < 0) return speed;
  double value = kibPerSecond;
  // Four digits before the point at most: 1000 KB/s is shown as 1.0 MB/s.
  while (value >= 999.95 && speed.unit < 3) {
    value /= 1024;
    ++speed.unit;
  }
  // The cap keeps the cast within the int64 range for huge values.
  speed.tenths = static_cast<std::int64_t>(std::min(std::round(value * 10), 9.0e15));
  return speed;
}

std::int64_t TenthsOfGigabyte(std::int64_t bytes) {
  // 1.5 GiB (1610612736 bytes) gives 15 tenths.
  constexpr long double kTenth = 1073741824.0L / 10;
  return static_cast<std::int64_t>(std::llround(static_cast<long double>(bytes) / kTenth));
}

TrayTipFigures TrayTipFiguresOf(const TSkinValues& values, bool network, bool mail) {
  const TMemory& m = values.Memory;
  TrayTipFigures figures;
  figures.cpu = values.Kernel.CPUUsage;
  figures.memoryFreeTenths = TenthsOfGigabyte(m.PhysicalFree);
  figures.memoryFreePercent = Percent(m.PhysicalFree, m.PhysicalTotal);
  // -1 marks a system without a page file and makes TrayTipText write noSwap.
  figures.swapPercent = m.PageFileTotal > 0 ? m.SwapUsage : -1;
  // Left empty without networking, so TrayTipText writes no network line.
  if (network) {
    figures.netIn = TipSpeedOf(values.NetInSpeed);
    figures.netOut = TipSpeedOf(values.NetOutSpeed);
  }
  // -1 stands for an unknown count; when mail is off the field stays empty and the line is
  // omitted.
  if (mail) figures.mail = values.MailCount < 0 ? -1 : values.MailCount;
  return figures;
}

// Translated when constructed; Retranslate builds a fresh set for a new language.
TrayTipTexts::TrayTipTexts()
    : title(QStringLiteral("Kestomon")),
      cpu(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "CPU %1%"))),
      memory(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "Memory %1 GB free (%2%)"))),
      swap(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "Swap %1% used"))),
      network(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "Network ↓ %1 ↑ %2"))),
      mail(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "Mail %1"))),
      optimised(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "Memory optimised: %1 GB → %2 GB available (%3 GB)"))),
      cpuUnknown(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "CPU -"))),
      noSwap(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "No swap"))),
      unknown(QStringLiteral("-")),
      speedUnits{TipTemplate(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "%1 KB/s"))),
                 TipTemplate(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "%1 MB/s"))),
                 TipTemplate(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "%1 GB/s"))),
                 TipTemplate(Tr(QT_TRANSLATE_NOOP("kesto::TrayTip", "%1 TB/s")))} {}

QString OptimiserResultText(const OptimiserResult& result, const TrayTipTexts& texts) {
  // Rounding both figures first means the shown gain is exactly their difference: 15 and 23 tenths
  // give "+0.8".
  const std::int64_t before = TenthsOfGigabyte(result.availableBefore);
  const std::int64_t after = TenthsOfGigabyte(result.availableAfter);
  // The change as the two shown figures differ, so that the line adds up.
  const NumberText gain = NumberText::Tenths(after - before, true);
  QString out;
  texts.optimised.AppendTo(out, {NumberText::Tenths(before).View(), NumberText::Tenths(after).View(),
                                 after == before ? QStringView(u"±0.0") : gain.View()});
  return out;
}

QString TrayTipText(const TrayTipFigures& f, const std::optional<OptimiserResult>& optimised,
                    const TrayTipTexts& texts) {
  QString out;
  out.reserve(256);
  out += texts.title;
  out += u'\n';
  if (f.cpu < 0)
    out += texts.cpuUnknown;
  else
    texts.cpu.AppendTo(out, {NumberText::Whole(f.cpu).View()});
  out += u'\n';
  texts.memory.AppendTo(out,
                        {NumberText::Tenths(f.memoryFreeTenths).View(), NumberText::Whole(f.memoryFreePercent).View()});
  out += u'\n';
  if (f.swapPercent < 0)
    out += texts.noSwap;
  else
    texts.swap.AppendTo(out, {NumberText::Whole(f.swapPercent).View()});
  // The network line is written only when both speeds are present.
  if (f.netIn && f.netOut) {
    out += u'\n';
    // The template's two places take the speeds with their units, written
    // straight into the text.
    const TipTemplate& line = texts.network;
    // With no arguments, both places go to the lambda: place 0 takes the incoming speed and place
    // 1 the outgoing one.
    line.AppendTo(out, {},
                  [&](QString& into, int argument) { AppendSpeed(into, argument == 0 ? *f.netIn : *f.netOut, texts); });
  }
  if (f.mail) {
    out += u'\n';
    if (*f.mail < 0)
      texts.mail.AppendTo(out, {texts.unknown});
    else
      texts.mail.AppendTo(out, {NumberText::Whole(*f.mail).View()});
  }
  if (optimised) {
    out += u'\n';
    out += OptimiserResultText(*optimised, texts);
  }
  return out;
}

bool TrayTip::Update(const TrayTipFigures& figures) {
  // The first call always shows, since shown_ starts empty; identical figures later return false
  // without showing.
  if (shown_ == figures) return false;
  shown_ = figures;
  Show();
  return true;
}

void TrayTip::SetOptimiserResult(const OptimiserResult& result) {
  optimised_ = result;
  // A result that arrives before any figures is stored and appears with the first Update.
  if (shown_) Show();
}

void TrayTip::Retranslate() {
  texts_ = TrayTipTexts();
  if (shown_) Show();
}

void TrayTip::Show() {
  // Without a show_ callback the tip is built by no one and nothing happens.
  if (show_) show_(TrayTipText(*shown_, optimised_, texts_));
}

}  // namespace kesto
