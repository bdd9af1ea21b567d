/*
 * Builds the fixed-size dialog that asks whether a skin may start a program. The command line and
 * the skin's file appear in read-only plain text boxes, with three buttons below them. Each button
 * goes through Choose, which records the choice before closing the dialog, so Choice() holds it
 * when exec returns; closing any other way leaves the initial Cancel. showEvent centres the dialog
 * on the primary screen.
 */
#include "dialogs/command_consent_form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextOption>

#include "dialogs/dialog_font.h"

namespace kesto {
namespace {

// Read-only plain text: markup shows as the characters it is made of, and a
// line without blanks still breaks at the edge instead of running off it.
QPlainTextEdit* AddPlainText(QWidget* parent, const std::string& text, int x, int y, int width, int height) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setGeometry(x, y, width, height);
  edit->setReadOnly(true);
  edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Tab moves focus on to the next widget instead of being handled by the text box, so the buttons
  // stay reachable from the keyboard.
  edit->setTabChangesFocus(true);
  edit->setPlainText(QString::fromStdString(text));
  return edit;
}

// The context matches the QT_TRANSLATE_NOOP markers in the constructor, so their translations are
// found.
QString Text(const char* source) { return QCoreApplication::translate("kesto::TCommandConsentForm", source); }

// Takes the untranslated source and translates it here, so callers pass the QT_TRANSLATE_NOOP text
// directly.
QLabel* AddLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(Text(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* button = new QPushButton(Text(caption), parent);
  button->setGeometry(x, y, width, 25);
  return button;
}

}  // namespace

TCommandConsentForm::TCommandConsentForm(const std::string& commandLine, const std::string& skinPath, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Text(QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "The Skin's Command")));
  setFont(DialogFont());
  setFixedSize(420, 262);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Label1 = AddLabel(this, QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "The skin wants to start a program"), 12, 12);
  AddLabel(this, QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "Command line:"), 12, 38);
  CommandLine = AddPlainText(this, commandLine, 12, 54, 396, 96);
  AddLabel(this, QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "The skin's file:"), 12, 158);
  SkinFile = AddPlainText(this, skinPath, 12, 174, 396, 48);

  // The button row ends where the text boxes do: 75+96, a 6-pixel gap, 177+150, another gap, then
  // 333+75 = 408, which is 12+396.
  ButtonOnce = AddButton(this, QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "Run Once"), 75, 229, 96);
  ButtonAlways =
      AddButton(this, QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "Always Run for This Skin"), 177, 229, 150);
  ButtonCancel = AddButton(this, QT_TRANSLATE_NOOP("kesto::TCommandConsentForm", "Cancel"), 333, 229, 75);
  // Starting nothing is what a stray Enter does too.
  ButtonCancel->setDefault(true);
  ButtonCancel->setFocus();
  connect(ButtonOnce, &QPushButton::clicked, this, [this] { Choose(CommandConsent::Once); });
  connect(ButtonAlways, &QPushButton::clicked, this, [this] { Choose(CommandConsent::Always); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { Choose(CommandConsent::Cancel); });
}

void TCommandConsentForm::Choose(CommandConsent choice) {
  // Stored before accept or reject, so the choice is already set when the dialog's exec returns.
  choice_ = choice;
  if (choice == CommandConsent::Cancel)
    reject();
  else
    accept();
}

void TCommandConsentForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace kesto
