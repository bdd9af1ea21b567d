#pragma once
// The seam for message boxes: the program asks through MessageBoxes, the
// desktop shows a QMessageBox, and tests script the answers.
#include <deque>
#include <string>
#include <vector>

namespace kesto {

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) = 0;
};

// Real modal message boxes.
class QtMessageBoxes final : public MessageBoxes {
 public:
  MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) override;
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

  std::deque<MsgAnswer> nextAnswers;
  std::vector<Shown> shown;
};

}  // namespace kesto
