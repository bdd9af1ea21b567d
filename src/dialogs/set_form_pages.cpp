// The settings dialog's controls and where they sit. The dialog is laid out
// in pixels for its 12-pixel font, like the desktop's own dialogs.
#include <QCoreApplication>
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

// The encryption choices in the order of MailTLS's values "0", "1", "2".
constexpr const char* kMailTLSChoices[] = {QT_TRANSLATE_NOOP("kesto::TSetForm", "No encryption"), "STARTTLS",
                                           "SSL/TLS"};

QString Text(const char* source) { return QCoreApplication::translate("kesto::TSetForm", source); }

QLabel* AddLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(Text(text), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

template <typename Widget>
Widget* Place(Widget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
  return widget;
}

// A page: the group box captioned as its tree entry fills it. The page is
// named by the caption's source text, the same in every language.
QWidget* AddPage(QStackedWidget* pages, const char* caption, QGroupBox** group) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromUtf8(caption));
  *group = Place(new QGroupBox(Text(caption), page), 0, 0, kPageWidth, kPageHeight);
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
  setWindowTitle(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Settings")));
  setFont(DialogFont());
  setFixedSize(kClientWidth, kClientHeight);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  const char* const entries[] = {
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Refresh"), QT_TRANSLATE_NOOP("kesto::TSetForm", "Network"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Clock"),   QT_TRANSLATE_NOOP("kesto::TSetForm", "Memory"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Design"),  QT_TRANSLATE_NOOP("kesto::TSetForm", "Hot Keys"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Mail")};
  TreeView = Place(new QTreeWidget(this), 8, 8, 129, 193);
  TreeView->setHeaderHidden(true);
  TreeView->setRootIsDecorated(false);
  TreeView->setItemsExpandable(false);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setIndentation(12);
  auto* root = new QTreeWidgetItem(TreeView, QStringList{Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Settings"))});
  // Each entry knows its page by the page's name, whatever the language.
  for (const char* entry : entries)
    (new QTreeWidgetItem(root, QStringList{Text(entry)}))->setData(0, Qt::UserRole, QString::fromUtf8(entry));

  // The pages have no tabs: the tree alone chooses them.
  PageControl = Place(new QStackedWidget(this), kPageX, kPageY, kPageWidth, kPageHeight);
  QGroupBox* group = nullptr;

  TabInterval = AddPage(PageControl, entries[0], &group);
  TkbInterval = Place(new QSlider(Qt::Horizontal, group), 12, 40, 231, 28);
  TkbInterval->setRange(0, 10000);
  TkbInterval->setTickPosition(QSlider::TicksBelow);
  TkbInterval->setTickInterval(10000);  // marks at the two ends only
  TkbInterval->setPageStep(1000);
  LInterval = AddLabel(group, "0ms", 16, 80);
  LInterval->setMinimumWidth(120);

  TabNetwork = AddPage(PageControl, entries[1], &group);
  auto* devices = Place(new QGroupBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Watched device")), group), 8, 24,
                        kPageWidth - 16, 60);
  CBDevice = Place(new QComboBox(devices), 10, 24, kPageWidth - 36, 22);
  CBDevice->setEditable(false);

  TabTime = AddPage(PageControl, entries[2], &group);
  AddLabel(group, QT_TRANSLATE_NOOP("kesto::TSetForm", "Address of the NTP or SNTP server"), 12, 28);
  EdtSNTP = Place(new QLineEdit(group), 12, 48, kPageWidth - 24, kEditHeight);
  ChkAutoSetTime =
      Place(new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Set the clock without asking")), group), 12, 84,
            kPageWidth - 24, 20);

  TabDefrag = AddPage(PageControl, entries[3], &group);
  auto* amount = Place(new QGroupBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Amount to free")), group), 4, 18,
                       kPageWidth - 8, 56);
  TrkDefrag = Place(new QSlider(Qt::Horizontal, amount), 8, 22, 170, 24);
  TrkDefrag->setRange(0, 100);
  LDefrag = AddLabel(amount, "100M", 184, 27);
  LDefrag->setMinimumWidth(56);
  // Each line reads as a sentence: check box, number, the rest of the sentence.
  auto* automatic = Place(new QGroupBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Run automatically")), group), 4, 78,
                          kPageWidth - 8, 112);
  ChkAutoMem = Place(new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Free RAM")), automatic), 6, 21, 88, 20);
  EdtAutoMem = AddUpDown(automatic, 98, 20, 48, 0, 100);
  AddLabel(automatic, QT_TRANSLATE_NOOP("kesto::TSetForm", "MB or less: run"), 150, 24);
  ChkAutoTime = Place(new QCheckBox(automatic), 6, 45, 20, 20);
  EdtAutoTime = AddUpDown(automatic, 98, 44, 48, 0, 100);
  AddLabel(automatic, QT_TRANSLATE_NOOP("kesto::TSetForm", "minutes apart: run"), 150, 48);
  ChkAutoCPU = Place(new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "CPU at")), automatic), 6, 69, 88, 20);
  EdtAutoCPU = AddUpDown(automatic, 98, 68, 48, 0, 100);
  AddLabel(automatic, QT_TRANSLATE_NOOP("kesto::TSetForm", "% or more:"), 150, 72);
  AddLabel(automatic, QT_TRANSLATE_NOOP("kesto::TSetForm", "do not run automatically"), 26, 92);

  TabDesign = AddPage(PageControl, entries[4], &group);
  auto* tray =
      Place(new QGroupBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Tray")), group), 8, 24, kPageWidth - 16, 60);
  AddLabel(tray, QT_TRANSLATE_NOOP("kesto::TSetForm", "Number colour"), 12, 28);
  NumSCB = new TSelectColorButton(tray);
  NumSCB->move(84, 22);
  ChkAutoStart = Place(new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Start at login")), group), 12, 96,
                       kPageWidth - 24, 20);
  // The language is a matter of the whole program, shown the way it looks:
  // each language by its own name. It is chosen once, at the start.
  AddLabel(group, QT_TRANSLATE_NOOP("kesto::TSetForm", "Language"), 12, 130);
  CBLanguage = Place(new QComboBox(group), 100, 126, kPageWidth - 112, kEditHeight);
  CBLanguage->addItem(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Automatic (system)")), QStringLiteral("auto"));
  CBLanguage->addItem(QStringLiteral("English"), QStringLiteral("English"));
  CBLanguage->addItem(QString::fromUtf8("\u65e5\u672c\u8a9e"), QStringLiteral("Japanese"));  // "Japanese" in Japanese
  auto* nextStart =
      Place(new QLabel(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Takes effect at the next start.")), group), 12, 152,
            kPageWidth - 24, 32);
  nextStart->setWordWrap(true);
  nextStart->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  TabHotKey = AddPage(PageControl, entries[5], &group);
  const char* const hotKeyLabels[] = {QT_TRANSLATE_NOOP("kesto::TSetForm", "Show window"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "Optimise memory"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "TCP/IP connections"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "Set the clock")};
  THotKeyEdit** const hotKeyBoxes[] = {&HKWindow, &HKDefrag, &HKTCP, &HKTime};
  for (int i = 0; i < 4; ++i) {
    AddLabel(group, hotKeyLabels[i], 12, 28 + 28 * i);
    *hotKeyBoxes[i] = Place(new THotKeyEdit(group), 124, 24 + 28 * i, kPageWidth - 134, kEditHeight);
  }
  // Three lines under the boxes; the text comes with the host's answer.
  LHotKeyService = Place(new QLabel(group), 12, 136, kPageWidth - 24, kPageHeight - 136 - 8);
  LHotKeyService->setWordWrap(true);
  LHotKeyService->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  TabMail = AddPage(PageControl, entries[6], &group);
  const char* const mailLabels[] = {
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Mail server"), QT_TRANSLATE_NOOP("kesto::TSetForm", "User ID"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Password"), QT_TRANSLATE_NOOP("kesto::TSetForm", "POP3 port")};
  QLineEdit** const mailEdits[] = {&EdtHost, &EdtUser, &EdtPass, &EdtPort};
  for (int i = 0; i < 4; ++i) {
    AddLabel(group, mailLabels[i], 12, 30 + 30 * i);
    *mailEdits[i] = Place(new QLineEdit(group), 100, 26 + 30 * i, kPageWidth - 112, kEditHeight);
  }
  // The encryption beside the port it decides.
  EdtPort->setGeometry(100, 116, 44, kEditHeight);
  CBMailTLS = Place(new QComboBox(group), 150, 116, kPageWidth - 162, kEditHeight);
  for (const char* choice : kMailTLSChoices) CBMailTLS->addItem(Text(choice));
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
  AddLabel(group, QT_TRANSLATE_NOOP("kesto::TSetForm", "Check mail every"), 12, 150);
  EdtCheckTime = AddUpDown(group, 140, 146, 64, 0, 9999);
  AddLabel(group, QT_TRANSLATE_NOOP("kesto::TSetForm", "min"), 210, 150);
  // One line under the boxes; the text comes with the password's place.
  LMailPassword = Place(new QLabel(group), 12, 174, kPageWidth - 24, 15);

  Button1 = Place(new QPushButton(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "OK")), this), 264, 208, 65, 25);
  Button2 = Place(new QPushButton(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Cancel")), this), 340, 208, 65, 25);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
}

}  // namespace kesto
