#include "dialogs/message_box.h"

#include <QMessageBox>

namespace kesto {

MsgAnswer QtMessageBoxes::Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  if (buttons == MsgButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  return box.exec() == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

MsgAnswer ScriptedMessageBoxes::Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                                     MsgIcon icon) {
  shown.push_back({text, caption, buttons, icon});
  if (nextAnswers.empty()) return MsgAnswer::Ok;
  const MsgAnswer answer = nextAnswers.front();
  nextAnswers.pop_front();
  return answer;
}

}  // namespace kesto
