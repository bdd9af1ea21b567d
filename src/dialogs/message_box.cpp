#include "dialogs/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace kesto {
namespace {

// Whether `window` is shown and kept above the others. The stacking backends
// switch the flag of the native window; a window not yet made has only the
// widget's own.
bool StaysOnTop(const QWidget& window) {
  if (!window.isVisible()) return false;
  if (const QWindow* native = window.windowHandle()) return native->flags().testFlag(Qt::WindowStaysOnTopHint);
  return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

namespace {

void Prepare(QMessageBox& box, const std::string& text, const std::string& caption, MsgIcon icon,
             const QWidget* gadget) {
  // Above the gadget's own stays-on-top layer, not only above its owner.
  if (gadget != nullptr && StaysOnTop(*gadget)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
}

}  // namespace

QtMessageBoxes::~QtMessageBoxes() {
  for (const QPointer<QMessageBox>& box : notices_) delete box.data();
}

void QtMessageBoxes::Notify(const std::string& text, const std::string& caption, MsgIcon icon) {
  // A window of its own: the gadget may be hidden. It goes when closed, or
  // with the program.
  std::erase_if(notices_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
  auto* box = new QMessageBox();
  notices_.emplace_back(box);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  Prepare(*box, text, caption, icon, gadget_);
  box->setStandardButtons(QMessageBox::Ok);
  box->show();
}

MsgAnswer QtMessageBoxes::Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) {
  // The open modal dialog, or else the gadget: the window manager keeps a
  // box above the window it belongs to.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr && gadget_ != nullptr && gadget_->isVisible()) owner = gadget_;
  QMessageBox box(owner);
  Prepare(box, text, caption, icon, gadget_);
  if (buttons == MsgButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int result = run ? run(box) : box.exec();
  return result == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void ScriptedMessageBoxes::Notify(const std::string& text, const std::string& caption, MsgIcon icon) {
  notices.push_back({text, caption, MsgButtons::Ok, icon});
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
