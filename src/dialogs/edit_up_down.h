#pragma once
// TEditUpDown: a right-aligned numeric edit box with a spin control inside
// its right edge. The box refuses any typed character but digits and "-";
// a text outside Min..Max (or no number at all) stays on screen but leaves
// Position at the last valid value, so what is saved is always in range.
#include <QLineEdit>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace kesto {

// The spin control: two halves, the upper one counts up, the lower one down,
// by exactly 1 within its range.
class TUpDownButton : public QWidget {
 public:
  explicit TUpDownButton(QWidget* parent);

  std::int32_t Min = 0;
  std::int32_t Max = 100;
  std::int32_t Value = 0;
  // After a click has changed (or tried to change) Value.
  std::function<void()> OnClick;

  void SetRange(std::int32_t min, std::int32_t max);
  void SetValue(std::int32_t value);  // clamped to the range

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class TEditUpDown : public QLineEdit {
 public:
  explicit TEditUpDown(QWidget* parent = nullptr);

  // The spin control's value: always within Min..Max.
  std::int32_t Position() const { return upDown_->Value; }
  void SetPosition(std::int32_t value);
  std::int32_t Max() const { return max_; }
  void SetMax(std::int32_t value);
  std::int32_t Min() const { return min_; }
  void SetMin(std::int32_t value);

  // Raised whenever the text has changed.
  std::function<void(TEditUpDown&)> OnChange;

  TUpDownButton* UpDown() const { return upDown_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void TextChanged();
  void Step(int delta);
  void ShowSpinValue();
  void LimitTextLength();
  std::int32_t TextValueOr(std::int32_t fallback) const;

  TUpDownButton* upDown_;
  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  // The last valid value typed or spun.
  std::int32_t storedPosition_ = 0;
};

}  // namespace kesto
