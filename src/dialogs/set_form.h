#pragma once
// TSetForm: the settings dialog. It shows the current settings on seven
// pages chosen from a tree; OK applies them to the running program at once
// and writes them to the settings file, Cancel changes nothing.
//
// The dialog is made afresh for each opening and shown modally by its host;
// tests show it without a modal loop and drive its controls directly.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStringList>
#include <QTreeWidget>

#include <string>

#include "dialogs/autostart.h"
#include "dialogs/edit_up_down.h"
#include "dialogs/hot_key_edit.h"
#include "dialogs/select_color_button.h"
#include "dialogs/set_form_host.h"

namespace kesto {

class TSetForm : public QDialog {
 public:
  explicit TSetForm(SetFormHost& host, QWidget* parent = nullptr);

  // --- handlers ---
  void TreeViewChange();
  void TkbIntervalChange();
  void TrkDefragChange();
  void Button1Click();  // OK
  void Button2Click();  // Cancel

  // --- controls ---
  QTreeWidget* TreeView = nullptr;
  QStackedWidget* PageControl = nullptr;
  QWidget* TabInterval = nullptr;
  QWidget* TabNetwork = nullptr;
  QWidget* TabTime = nullptr;
  QWidget* TabDefrag = nullptr;
  QWidget* TabDesign = nullptr;
  QWidget* TabHotKey = nullptr;
  QWidget* TabMail = nullptr;
  QSlider* TkbInterval = nullptr;
  QLabel* LInterval = nullptr;
  QComboBox* CBDevice = nullptr;
  QLineEdit* EdtSNTP = nullptr;
  QCheckBox* ChkAutoSetTime = nullptr;
  QSlider* TrkDefrag = nullptr;
  QLabel* LDefrag = nullptr;
  QCheckBox* ChkAutoMem = nullptr;
  TEditUpDown* EdtAutoMem = nullptr;
  QCheckBox* ChkAutoTime = nullptr;
  TEditUpDown* EdtAutoTime = nullptr;
  QCheckBox* ChkAutoCPU = nullptr;
  TEditUpDown* EdtAutoCPU = nullptr;
  TSelectColorButton* NumSCB = nullptr;
  QCheckBox* ChkAutoStart = nullptr;  // start with the desktop session
  QComboBox* CBLanguage = nullptr;    // automatic, English, Japanese: the "Language" setting's values
  THotKeyEdit* HKWindow = nullptr;
  THotKeyEdit* HKDefrag = nullptr;
  THotKeyEdit* HKTCP = nullptr;
  THotKeyEdit* HKTime = nullptr;
  QLabel* LHotKeyService = nullptr;  // how the keys are owned here
  QLabel* LHotKeyWarning = nullptr;  // in its place while a box holds a common shortcut
  QLineEdit* EdtHost = nullptr;
  QLineEdit* EdtUser = nullptr;
  QLineEdit* EdtPass = nullptr;
  QLineEdit* EdtPort = nullptr;
  QComboBox* CBMailTLS = nullptr;  // none, STARTTLS, SSL/TLS, and "automatic" for files from before the choice
  QLabel* LMailTLS = nullptr;      // says when the login may go out unencrypted
  TEditUpDown* EdtCheckTime = nullptr;
  QLabel* LMailPassword = nullptr;  // where the password is kept
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void FormCreate();
  void ReadSettings();
  void ApplySettings();
  void WriteSettings();
  void WriteAutostart();
  void ShowMailTLSNote();
  // The warning for the box just changed, else for the first box that has one.
  void ShowHotKeyWarning(const THotKeyEdit* changed);
  // What the page says of box `index` (0..3): held by another program, a
  // common shortcut, or nothing.
  QString HotKeyNote(int index) const;
  // Registers the four boxes' keys; the texts of those another program holds.
  QStringList RegisterHotKeys();
  void ReportHotKeysTaken(const QStringList& taken);
  bool MailPortValid();
  void ShowPage(QWidget* page);
  std::string MailTLSSetting() const;
  bool SntpServerValid();
  // The password as the program keeps it, and the line that says where.
  void ShowMailPassword();

  SetFormHost& host_;
  // Where the session's autostart entry lives, read when the dialog is made.
  TAutostart autostart_;
  // The "Language" setting as the file had it: written back only when changed.
  int languageRead_ = 0;
  // The user typed into the password box: what it shows is theirs to save.
  bool passwordEdited_ = false;
  // The hot keys OK could not register because another program holds them.
  QStringList hotKeysTaken_;
  // The keys another program held when the dialog opened, per box (0: none).
  ShortCut takenAtOpen_[4] = {0, 0, 0, 0};
};

}  // namespace kesto
