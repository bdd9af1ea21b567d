#pragma once
// TCommandConsentForm: asks the user before a skin starts a program. It shows
// the command line and the skin's file exactly as they are, as plain text the
// user can select, wrapped rather than cut short, so a skin cannot hide what
// it runs behind markup or a long line.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

namespace kesto {

enum class CommandConsent {
  Cancel,  // start nothing
  Once,    // start it this time, ask again next time
  Always,  // start it, and whatever else this skin file starts while it is unchanged
};

class TCommandConsentForm : public QDialog {
 public:
  TCommandConsentForm(const std::string& commandLine, const std::string& skinPath, QWidget* parent = nullptr);

  // Cancel until a run button is pressed: closing, Escape and Enter start nothing.
  CommandConsent Choice() const { return choice_; }

  QLabel* Label1 = nullptr;  // what the skin wants
  QPlainTextEdit* CommandLine = nullptr;
  QPlainTextEdit* SkinFile = nullptr;
  QPushButton* ButtonOnce = nullptr;    // "Run Once"
  QPushButton* ButtonAlways = nullptr;  // "Always Run for This Skin"
  QPushButton* ButtonCancel = nullptr;  // "Cancel"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(CommandConsent choice);

  CommandConsent choice_ = CommandConsent::Cancel;
};

}  // namespace kesto
