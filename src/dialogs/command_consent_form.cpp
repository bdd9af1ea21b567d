#include "dialogs/command_consent_form.h"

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
  edit->setTabChangesFocus(true);
  edit->setPlainText(QString::fromStdString(text));
  return edit;
}

QLabel* AddLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setGeometry(x, y, width, 25);
  return button;
}

}  // namespace

TCommandConsentForm::TCommandConsentForm(const std::string& commandLine, const std::string& skinPath, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("スキンのコマンド"));  // "the skin's command"
  setFont(DialogFont());
  setFixedSize(420, 262);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // "The skin wants to start a program"
  Label1 = AddLabel(this, "スキンがプログラムを起動しようとしています", 12, 12);
  AddLabel(this, "コマンドライン:", 12, 38);  // "command line:"
  CommandLine = AddPlainText(this, commandLine, 12, 54, 396, 96);
  AddLabel(this, "スキンのファイル:", 12, 158);  // "the skin's file:"
  SkinFile = AddPlainText(this, skinPath, 12, 174, 396, 48);

  ButtonOnce = AddButton(this, "一度だけ実行", 75, 229, 96);                // "run once"
  ButtonAlways = AddButton(this, "このスキンでは常に実行", 177, 229, 150);  // "always for this skin"
  ButtonCancel = AddButton(this, "キャンセル", 333, 229, 75);               // "cancel"
  // Starting nothing is what a stray Enter does too.
  ButtonCancel->setDefault(true);
  ButtonCancel->setFocus();
  connect(ButtonOnce, &QPushButton::clicked, this, [this] { Choose(CommandConsent::Once); });
  connect(ButtonAlways, &QPushButton::clicked, this, [this] { Choose(CommandConsent::Always); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { Choose(CommandConsent::Cancel); });
}

void TCommandConsentForm::Choose(CommandConsent choice) {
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
