#include "skinning/tray_tip.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

namespace kesto {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("kesto::TrayTip", text); }

// Percent of `part` in `whole`, to the nearest; 0 for an unknown whole.
std::int32_t Percent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 0;
  return static_cast<std::int32_t>((static_cast<long double>(part) * 100 + whole / 2) / whole);
}

// "12.3" from 123 tenths; a sign only when asked and for a change.
void AppendTenths(QString& out, std::int64_t tenths, bool sign = false) {
  char buffer[32];
  const char* prefix = tenths < 0 ? "-" : (sign && tenths > 0) ? "+" : "";
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  const int n = std::snprintf(buffer, sizeof buffer, "%s%lld.%lld", prefix, static_cast<long long>(magnitude / 10),
                              static_cast<long long>(magnitude % 10));
  out += QLatin1StringView(buffer, n);
}

QString Number(std::int64_t value) { return QString::number(value); }

}  // namespace

TipTemplate::TipTemplate(const QString& text) {
  QString literal;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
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

void TipTemplate::AppendTo(QString& out, std::initializer_list<QStringView> args) const {
  for (const Piece& piece : pieces_) {
    if (piece.argument < 0)
      out += piece.literal;
    else if (static_cast<std::size_t>(piece.argument) < args.size())
      out += *(args.begin() + piece.argument);
  }
}

TipSpeed TipSpeedOf(double kibPerSecond) {
  TipSpeed speed;
  if (!std::isfinite(kibPerSecond) || kibPerSecond < 0) return speed;
  double value = kibPerSecond;
  // Four digits before the point at most: 1000 KB/s is shown as 1.0 MB/s.
  while (value >= 999.95 && speed.unit < 3) {
    value /= 1024;
    ++speed.unit;
  }
  speed.tenths = static_cast<std::int64_t>(std::min(std::round(value * 10), 9.0e15));
  return speed;
}

std::int64_t TenthsOfGigabyte(std::int64_t bytes) {
  constexpr long double kTenth = 1073741824.0L / 10;
  return static_cast<std::int64_t>(std::llround(static_cast<long double>(bytes) / kTenth));
}

TrayTipFigures TrayTipFiguresOf(const TSkinValues& values, bool network, bool mail) {
  const TMemory& m = values.Memory;
  TrayTipFigures figures;
  figures.cpu = values.Kernel.CPUUsage;
  figures.memoryFreeTenths = TenthsOfGigabyte(m.PhysicalFree);
  figures.memoryFreePercent = Percent(m.PhysicalFree, m.PhysicalTotal);
  figures.swapPercent = m.PageFileTotal > 0 ? m.SwapUsage : -1;
  if (network) {
    figures.netIn = TipSpeedOf(values.NetInSpeed);
    figures.netOut = TipSpeedOf(values.NetOutSpeed);
  }
  if (mail) figures.mail = values.MailCount < 0 ? -1 : values.MailCount;
  return figures;
}

TrayTipTexts::TrayTipTexts()
    : title(QStringLiteral("Kestomon")),
      cpu(Tr("CPU %1%")),
      memory(Tr("Memory %1 GB free (%2%)")),
      swap(Tr("Swap %1% used")),
      network(Tr("Network ↓ %1 ↑ %2")),
      mail(Tr("Mail %1")),
      optimised(Tr("Memory optimised: %1 GB → %2 GB available (%3 GB)")),
      cpuUnknown(Tr("CPU -")),
      noSwap(Tr("No swap")),
      unknown(QStringLiteral("-")),
      speedUnits{TipTemplate(Tr("%1 KB/s")), TipTemplate(Tr("%1 MB/s")), TipTemplate(Tr("%1 GB/s")),
                 TipTemplate(Tr("%1 TB/s"))} {}

QString OptimiserResultText(const OptimiserResult& result, const TrayTipTexts& texts) {
  const std::int64_t before = TenthsOfGigabyte(result.availableBefore);
  const std::int64_t after = TenthsOfGigabyte(result.availableAfter);
  QString from, to, gain, out;
  AppendTenths(from, before);
  AppendTenths(to, after);
  // The change as the two shown figures differ, so that the line adds up.
  AppendTenths(gain, after - before, true);
  if (after == before) gain = QStringLiteral("±0.0");
  texts.optimised.AppendTo(out, {from, to, gain});
  return out;
}

QString TrayTipText(const TrayTipFigures& f, const std::optional<OptimiserResult>& optimised,
                    const TrayTipTexts& texts) {
  QString out;
  out.reserve(192);
  out += texts.title;
  out += u'\n';
  if (f.cpu < 0)
    out += texts.cpuUnknown;
  else
    texts.cpu.AppendTo(out, {Number(f.cpu)});
  out += u'\n';
  QString free;
  AppendTenths(free, f.memoryFreeTenths);
  texts.memory.AppendTo(out, {free, Number(f.memoryFreePercent)});
  out += u'\n';
  if (f.swapPercent < 0)
    out += texts.noSwap;
  else
    texts.swap.AppendTo(out, {Number(f.swapPercent)});
  if (f.netIn && f.netOut) {
    QString in, outSpeed, number;
    AppendTenths(number, f.netIn->tenths);
    texts.speedUnits[f.netIn->unit].AppendTo(in, {number});
    number.clear();
    AppendTenths(number, f.netOut->tenths);
    texts.speedUnits[f.netOut->unit].AppendTo(outSpeed, {number});
    out += u'\n';
    texts.network.AppendTo(out, {in, outSpeed});
  }
  if (f.mail) {
    out += u'\n';
    texts.mail.AppendTo(out, {*f.mail < 0 ? QStringView(texts.unknown) : QStringView(Number(*f.mail))});
  }
  if (optimised) {
    out += u'\n';
    out += OptimiserResultText(*optimised, texts);
  }
  return out;
}

bool TrayTip::Update(const TrayTipFigures& figures) {
  if (shown_ == figures) return false;
  shown_ = figures;
  Show();
  return true;
}

void TrayTip::SetOptimiserResult(const OptimiserResult& result) {
  optimised_ = result;
  if (shown_) Show();
}

void TrayTip::Show() {
  if (show_) show_(TrayTipText(*shown_, optimised_, texts_));
}

}  // namespace kesto
