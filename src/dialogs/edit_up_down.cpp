#include "dialogs/edit_up_down.h"

#include <QLineEdit>

#include <algorithm>

namespace kesto {

TEditUpDown::TEditUpDown(QWidget* parent) : QSpinBox(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setRange(0, 100);
  // The value changes when the text is committed, not at each key press:
  // what is typed on the way ("1" of "101") is never a value of its own.
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::int32_t TEditUpDown::Position() const { return CommitValue(text()); }

void TEditUpDown::SetPosition(std::int32_t value) { setValue(value); }

void TEditUpDown::SetMax(std::int32_t value) { setMaximum(value); }

void TEditUpDown::SetMin(std::int32_t value) { setMinimum(value); }

int TEditUpDown::TextWidth() const {
  return int(std::max(QString::number(minimum()).size(), QString::number(maximum()).size()));
}

QValidator::State TEditUpDown::validate(QString& input, int& pos) const {
  // Keep the digits, and a minus in front where the range has negatives.
  QString kept;
  int keptPos = pos;
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    const bool digit = c >= u'0' && c <= u'9';
    const bool sign = c == u'-' && kept.isEmpty() && minimum() < 0;
    if (digit || sign)
      kept += c;
    else if (i < pos)
      --keptPos;
  }
  input = kept;
  pos = std::clamp(keptPos, 0, int(kept.size()));
  if (kept.isEmpty() || kept == u"-") return QValidator::Intermediate;
  if (kept.size() > TextWidth()) return QValidator::Invalid;  // no number of the range is this long
  bool ok = false;
  const qlonglong value = kept.toLongLong(&ok);
  if (!ok) return QValidator::Invalid;
  return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void TEditUpDown::fixup(QString& input) const { input = QString::number(CommitValue(input)); }

std::int32_t TEditUpDown::CommitValue(const QString& text) const {
  QString digits = text;
  int pos = 0;
  validate(digits, pos);
  bool ok = false;
  const qlonglong number = digits.toLongLong(&ok);
  if (!ok) return value();
  return std::int32_t(std::clamp<qlonglong>(number, minimum(), maximum()));
}

}  // namespace kesto
