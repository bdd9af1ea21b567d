#include "dialogs/edit_up_down.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <string>

#include "text/integer_text.h"

namespace kesto {
namespace {

constexpr int kUpDownWidth = 15;
constexpr int kUpDownHeight = 17;
constexpr int kTextGap = 2;  // between the text and the spin control

}  // namespace

TUpDownButton::TUpDownButton(QWidget* parent) : QWidget(parent) {
  resize(kUpDownWidth, kUpDownHeight);
  setCursor(Qt::ArrowCursor);
}

void TUpDownButton::SetRange(std::int32_t min, std::int32_t max) {
  Min = min;
  Max = max;
  SetValue(Value);
}

void TUpDownButton::SetValue(std::int32_t value) {
  // An inverted range (Min above Max) is allowed while the bounds are being
  // set one by one; Min then wins.
  Value = std::max(Min, std::min(value, Max));
  update();
}

void TUpDownButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = height() / 2;
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  const QStyle::PrimitiveElement arrows[2] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    bevel.rect = halves[i];
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &bevel, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = halves[i].adjusted(3, 1, -3, -1);
    style()->drawPrimitive(arrows[i], &arrow, &painter, this);
  }
}

void TUpDownButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool up = event->position().y() < height() / 2.0;
  const std::int64_t next = std::int64_t(Value) + (up ? 1 : -1);
  if (next >= Min && next <= Max) SetValue(std::int32_t(next));
  if (OnClick) OnClick();
}

TEditUpDown::TEditUpDown(QWidget* parent) : QLineEdit(parent), upDown_(new TUpDownButton(this)) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  upDown_->SetRange(min_, max_);
  upDown_->OnClick = [this] {
    storedPosition_ = upDown_->Value;
    ShowSpinValue();
  };
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
  setText("0");
  LimitTextLength();
}

void TEditUpDown::SetPosition(std::int32_t value) {
  upDown_->SetValue(value);
  storedPosition_ = upDown_->Value;
  ShowSpinValue();
}

void TEditUpDown::SetMax(std::int32_t value) {
  max_ = value;
  upDown_->SetRange(min_, max_);
  ShowSpinValue();
  LimitTextLength();
}

void TEditUpDown::SetMin(std::int32_t value) {
  min_ = value;
  upDown_->SetRange(min_, max_);
  ShowSpinValue();
  LimitTextLength();
}

void TEditUpDown::ShowSpinValue() { setText(QString::number(upDown_->Value)); }

// As many characters as the wider bound needs ("-100" for a bound of -100),
// so that 512 MB of memory allows three digits.
void TEditUpDown::LimitTextLength() {
  const auto width = std::max(std::to_string(max_).size(), std::to_string(min_).size());
  setMaxLength(int(width));
}

std::int32_t TEditUpDown::TextValueOr(std::int32_t fallback) const {
  const std::string text = this->text().toStdString();
  std::int32_t value = 0;
  return ParseWhole(text, value) ? value : fallback;
}

void TEditUpDown::TextChanged() {
  const std::int32_t value = TextValueOr(storedPosition_);
  if (value >= min_ && value <= max_ && value != storedPosition_) {
    storedPosition_ = value;
    upDown_->SetValue(value);
  }
  if (OnChange) OnChange(*this);
}

void TEditUpDown::Step(int delta) {
  const std::int64_t next = std::int64_t(TextValueOr(storedPosition_)) + delta;
  if (next >= min_ && next <= max_) SetPosition(std::int32_t(next));
}

void TEditUpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? 1 : -1);
    return;
  }
  // Backspace is refused like every other character that is not part of a
  // number; Delete and overtyping a selection still edit the text.
  // Enter, Esc and Tab are dialog keys, not characters: they reach the dialog.
  const QString typed = event->text();
  const int key = event->key();
  const bool dialogKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
                         key == Qt::Key_Backtab || key == Qt::Key_Delete;
  const bool character = key == Qt::Key_Backspace || (!typed.isEmpty() && !dialogKey);
  if (character) {
    const QChar c = typed.isEmpty() ? QChar() : typed.front();
    if (typed.size() != 1 || !((c >= u'0' && c <= u'9') || c == u'-')) {
      QApplication::beep();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TEditUpDown::resizeEvent(QResizeEvent* event) {
  const int ownHeight = fontMetrics().height();
  const int systemHeight = QFontMetrics(QApplication::font()).height();
  const int border = 1;
  const int lowest = ownHeight + 4 * border + std::min(systemHeight, ownHeight) / 4 + 2;
  // A hidden box takes the new height at once but hears of it only when
  // shown, so the spin control is placed for the height it has now.
  if (height() < lowest) resize(width(), lowest);
  QLineEdit::resizeEvent(event);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  upDown_->setGeometry(width() - frame - kUpDownWidth, frame, kUpDownWidth, height() - 2 * frame);
  setTextMargins(0, 0, kUpDownWidth + kTextGap, 0);
}

}  // namespace kesto
