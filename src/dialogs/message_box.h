#pragma once
// The seam for message boxes: the program asks through MessageBoxes, the
// desktop shows a QMessageBox, and tests script the answers.
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QMessageBox;

namespace kesto {

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) = 0;
  // A box that does not wait for its answer: for news the program learns on
  // its own (a mail check that failed, a start without skins), which must
  // not stop the gadget, its commands or its shutdown while nobody looks.
  virtual void Notify(const std::string& text, const std::string& caption, MsgIcon icon) = 0;
};

// Real modal message boxes. A box belongs to the dialog that is open (or else
// to the gadget's window) and stays on top when the gadget does: a box that
// opened beneath the always-on-top gadget or a modal dialog could be neither
// seen nor reached, and would block the program.
class QtMessageBoxes final : public MessageBoxes {
 public:
  QtMessageBoxes() = default;
  QtMessageBoxes(const QtMessageBoxes&) = delete;
  QtMessageBoxes& operator=(const QtMessageBoxes&) = delete;
  ~QtMessageBoxes() override;  // closes the notices still open
  MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override;
  void Notify(const std::string& text, const std::string& caption, MsgIcon icon) override;

  // The gadget's window, once it exists; boxes before that have no owner.
  void SetGadget(QWidget* window) { gadget_ = window; }

  // Shows the prepared box and returns its result (QMessageBox::exec); tests
  // look at the box here instead of showing it.
  std::function<int(QMessageBox& box)> run;

 private:
  QPointer<QWidget> gadget_;
  std::vector<QPointer<QMessageBox>> notices_;
};

// Records every box and answers from a script (Ok when the script is empty).
class ScriptedMessageBoxes final : public MessageBoxes {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
  };
  MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override;
  void Notify(const std::string& text, const std::string& caption, MsgIcon icon) override;

  std::deque<MsgAnswer> nextAnswers;
  std::vector<Shown> shown;
  std::vector<Shown> notices;  // the boxes that did not wait (buttons: Ok)
};

}  // namespace kesto
