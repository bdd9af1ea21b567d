// The settings dialog's controls and where they sit. The dialog is laid out
// in pixels for its 12-pixel Japanese font, like the desktop's own dialogs.
#include <QGroupBox>
#include <QHeaderView>

#include "dialogs/dialog_font.h"
#include "dialogs/set_form.h"

namespace kesto {
namespace {

constexpr int kClientWidth = 407;
constexpr int kClientHeight = 234;
constexpr int kPageX = 144;
constexpr int kPageY = 8;
constexpr int kPageWidth = 255;  // ends 8 pixels inside the right edge, as the tree starts
constexpr int kPageHeight = 193;
constexpr int kEditHeight = 21;
// Periods in minutes; 0 is "never". Mail is checked at least daily; the
// optimiser's narrow box shows three digits, so half a day is its longest.
constexpr int kMaxMailMinutes = 1440;
constexpr int kMaxOptimiseMinutes = 720;

// The encryption choices in the order of MailTLS's values "0", "1", "2".
constexpr const char* kMailTLSChoices[] = {"暗号化なし", "STARTTLS", "SSL/TLS"};

QLabel* AddLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

template <typename Widget>
Widget* Place(Widget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
  return widget;
}

// A page: the group box captioned as its tree entry fills it.
QWidget* AddPage(QStackedWidget* pages, const char* caption, QGroupBox** group) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromUtf8(caption));
  *group = Place(new QGroupBox(QString::fromUtf8(caption), page), 0, 0, kPageWidth, kPageHeight);
  pages->addWidget(page);
  return page;
}

TEditUpDown* AddUpDown(QWidget* parent, int x, int y, int width, int min, int max) {
  auto* edit = Place(new TEditUpDown(parent), x, y, width, kEditHeight);
  edit->SetMin(min);
  edit->SetMax(max);
  return edit;
}

}  // namespace

void TSetForm::BuildControls() {
  setWindowTitle(QString::fromUtf8("設定"));
  setFont(DialogFont());
  setFixedSize(kClientWidth, kClientHeight);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  const char* const entries[] = {"更新間隔", "ネットワーク", "時刻合わせ", "メモリ最適化",
                                 "デザイン", "ホットキー",   "メール"};
  TreeView = Place(new QTreeWidget(this), 8, 8, 129, 193);
  TreeView->setHeaderHidden(true);
  TreeView->setRootIsDecorated(false);
  TreeView->setItemsExpandable(false);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setIndentation(12);
  auto* root = new QTreeWidgetItem(TreeView, QStringList{QString::fromUtf8("設定")});
  for (const char* entry : entries) new QTreeWidgetItem(root, QStringList{QString::fromUtf8(entry)});

  // The pages have no tabs: the tree alone chooses them.
  PageControl = Place(new QStackedWidget(this), kPageX, kPageY, kPageWidth, kPageHeight);
  QGroupBox* group = nullptr;

  TabInterval = AddPage(PageControl, entries[0], &group);
  TkbInterval = Place(new QSlider(Qt::Horizontal, group), 12, 40, 231, 28);
  // From 100 ms (anything faster only burns the processor) to 10 s, in
  // steps of 100 ms by the arrows and of a second by Page Up/Down.
  TkbInterval->setRange(kMinRefreshIntervalMs, 10000);
  TkbInterval->setTickPosition(QSlider::TicksBelow);
  TkbInterval->setTickInterval(10000);  // marks at the two ends only
  TkbInterval->setSingleStep(100);
  TkbInterval->setPageStep(1000);
  LInterval = AddLabel(group, "0ms", 16, 80);
  LInterval->setMinimumWidth(120);

  TabNetwork = AddPage(PageControl, entries[1], &group);
  auto* devices = Place(new QGroupBox(QString::fromUtf8("監視するデバイス"), group), 8, 24, kPageWidth - 16, 60);
  CBDevice = Place(new QComboBox(devices), 10, 24, kPageWidth - 36, 22);
  CBDevice->setEditable(false);

  TabTime = AddPage(PageControl, entries[2], &group);
  AddLabel(group, "NTPまたはSNTPサーバーのアドレス", 12, 28);
  EdtSNTP = Place(new QLineEdit(group), 12, 48, kPageWidth - 24, kEditHeight);
  ChkAutoSetTime =
      Place(new QCheckBox(QString::fromUtf8("時計合わせウインドウを表示しない"), group), 12, 84, kPageWidth - 24, 20);

  TabDefrag = AddPage(PageControl, entries[3], &group);
  auto* amount = Place(new QGroupBox(QString::fromUtf8("最適化する量"), group), 4, 18, kPageWidth - 8, 56);
  TrkDefrag = Place(new QSlider(Qt::Horizontal, amount), 8, 22, 170, 24);
  TrkDefrag->setRange(0, 100);
  LDefrag = AddLabel(amount, "100M", 184, 27);
  LDefrag->setMinimumWidth(56);
  // Each line reads as a sentence: check box, number, the rest of the sentence.
  auto* automatic = Place(new QGroupBox(QString::fromUtf8("自動実行"), group), 4, 78, kPageWidth - 8, 112);
  ChkAutoMem = Place(new QCheckBox(QString::fromUtf8("物理メモリが"), automatic), 6, 21, 88, 20);
  EdtAutoMem = AddUpDown(automatic, 98, 20, 48, 0, 100);
  AddLabel(automatic, "M 以下のとき実行", 150, 24);
  ChkAutoTime = Place(new QCheckBox(automatic), 6, 45, 20, 20);
  EdtAutoTime = AddUpDown(automatic, 98, 44, 48, 0, kMaxOptimiseMinutes);
  AddLabel(automatic, "分おきに実行", 150, 48);
  ChkAutoCPU = Place(new QCheckBox(QString::fromUtf8("CPU使用率が"), automatic), 6, 69, 88, 20);
  EdtAutoCPU = AddUpDown(automatic, 98, 68, 48, 0, 100);
  AddLabel(automatic, "% 以上の時、", 150, 72);
  AddLabel(automatic, "自動実行しない", 26, 92);

  TabDesign = AddPage(PageControl, entries[4], &group);
  auto* tray = Place(new QGroupBox(QString::fromUtf8("タスクトレイ"), group), 8, 24, kPageWidth - 16, 60);
  AddLabel(tray, "数字の色", 12, 28);
  NumSCB = new TSelectColorButton(tray);
  NumSCB->move(84, 22);
  ChkAutoStart = Place(new QCheckBox(QString::fromUtf8("ログイン時に起動する"), group), 12, 96, kPageWidth - 24, 20);

  TabHotKey = AddPage(PageControl, entries[5], &group);
  const char* const hotKeyLabels[] = {"ウインドウ表示", "メモリ最適化", "TCP/IP接続の表示", "時計合わせ"};
  THotKeyEdit** const hotKeyBoxes[] = {&HKWindow, &HKDefrag, &HKTCP, &HKTime};
  for (int i = 0; i < 4; ++i) {
    AddLabel(group, hotKeyLabels[i], 12, 28 + 28 * i);
    *hotKeyBoxes[i] = Place(new THotKeyEdit(group), 124, 24 + 28 * i, kPageWidth - 134, kEditHeight);
  }
  // Three lines under the boxes; the text comes with the host's answer.
  LHotKeyService = Place(new QLabel(group), 12, 136, kPageWidth - 24, kPageHeight - 136 - 8);
  LHotKeyService->setWordWrap(true);
  LHotKeyService->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LHotKeyWarning = Place(new QLabel(group), 12, 136, kPageWidth - 24, kPageHeight - 136 - 8);
  LHotKeyWarning->setWordWrap(true);
  LHotKeyWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LHotKeyWarning->hide();

  TabMail = AddPage(PageControl, entries[6], &group);
  const char* const mailLabels[] = {"メールサーバー", "ユーザーID", "パスワード", "Pop3 ポート"};
  QLineEdit** const mailEdits[] = {&EdtHost, &EdtUser, &EdtPass, &EdtPort};
  for (int i = 0; i < 4; ++i) {
    AddLabel(group, mailLabels[i], 12, 30 + 30 * i);
    *mailEdits[i] = Place(new QLineEdit(group), 100, 26 + 30 * i, kPageWidth - 112, kEditHeight);
  }
  // The encryption beside the port it decides.
  EdtPort->setGeometry(100, 116, 44, kEditHeight);
  CBMailTLS = Place(new QComboBox(group), 150, 116, kPageWidth - 162, kEditHeight);
  for (const char* choice : kMailTLSChoices) CBMailTLS->addItem(QString::fromUtf8(choice));
  LMailTLS = Place(new QLabel(group), 12, 172, kPageWidth - 24, 18);
  connect(CBMailTLS, &QComboBox::currentIndexChanged, this, [this] { ShowMailTLSNote(); });
  // A choice made by hand takes the port along when it is the other kind's
  // standard one; a port of the user's own stays.
  connect(CBMailTLS, &QComboBox::activated, this, [this](int index) {
    if (index == 2 && EdtPort->text() == "110") EdtPort->setText("995");
    if (index != 2 && EdtPort->text() == "995") EdtPort->setText("110");
  });
  EdtPass->setEchoMode(QLineEdit::Password);
  EdtPass->setStyleSheet("lineedit-password-character: 42");  // "*" for each character
  AddLabel(group, "メールの定期チェック", 12, 150);
  EdtCheckTime = AddUpDown(group, 140, 146, 64, 0, kMaxMailMinutes);
  AddLabel(group, "分毎", 210, 150);
  // One line under the boxes; the text comes with the password's place.
  LMailPassword = Place(new QLabel(group), 12, 174, kPageWidth - 24, 15);

  Button1 = Place(new QPushButton("OK", this), 264, 208, 65, 25);
  Button2 = Place(new QPushButton(QString::fromUtf8("キャンセル"), this), 340, 208, 65, 25);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
}

}  // namespace kesto
