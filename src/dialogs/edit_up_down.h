#pragma once
// TEditUpDown: a right-aligned number box with up/down arrows, edited like
// any spin box (Backspace, Delete, selection, Ctrl+A, paste, arrows, Page
// Up/Down, the wheel). The text may pass through values outside Min..Max
// while it is typed ("1", Backspace, "101"); the range is enforced when the
// value is committed (Enter, leaving the box, or Position() asked for it):
// a number outside is brought to the nearer bound, a box left empty goes
// back to its last committed value. Characters that cannot be part of a
// number (a pasted "12 ms", a letter) are dropped from the text.
#include <QSpinBox>

#include <cstdint>

namespace kesto {

class TEditUpDown : public QSpinBox {
 public:
  explicit TEditUpDown(QWidget* parent = nullptr);

  // The value the box stands for: its text as it would be committed now,
  // so that a value typed but not yet committed is the one saved.
  std::int32_t Position() const;
  void SetPosition(std::int32_t value);  // clamped to the range
  std::int32_t Max() const { return maximum(); }
  void SetMax(std::int32_t value);
  std::int32_t Min() const { return minimum(); }
  void SetMin(std::int32_t value);

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  // The longest text a number of the range needs ("-100" for a bound of -100).
  int TextWidth() const;
  // The committed value of a text: the number clamped to the range, or the
  // current value when the text holds no number.
  std::int32_t CommitValue(const QString& text) const;
};

}  // namespace kesto
