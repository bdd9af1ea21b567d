// The settings dialog's controls and how they are laid out. Layouts place
// them, so that a page grows with its texts in any language; the sizes the
// dialog had for its 12-pixel Japanese font are its smallest.
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/dialog_font.h"
#include "dialogs/set_form.h"

namespace kesto {
namespace {

constexpr int kMinTreeWidth = 129;
constexpr int kMinPageWidth = 255;
constexpr int kMinPageHeight = 193;
constexpr int kEditHeight = 21;
// Periods in minutes; 0 is "never". Mail is checked at least daily; the
// optimiser's narrow box shows three digits, so half a day is its longest.
constexpr int kMaxMailMinutes = 1440;
constexpr int kMaxOptimiseMinutes = 720;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 25;
// Where a check box's text starts: a line under it that goes on its sentence
// lines up with that text.
constexpr int kCheckTextIndent = 20;

// The encryption choices in the order of MailTLS's values "0", "1", "2".
constexpr const char* kMailTLSChoices[] = {QT_TRANSLATE_NOOP("kesto::TSetForm", "No encryption"), "STARTTLS",
                                           "SSL/TLS"};

// A wrapped text in the room its page gives it. Its height is not asked for
// by width: the dialog, which is as large as its contents, would change its
// height whenever the page came up.
class FixedHeightNote : public QLabel {
 public:
  bool hasHeightForWidth() const override { return false; }
};

QString Text(const char* source) { return QCoreApplication::translate("kesto::TSetForm", source); }

QLabel* NewLabel(const char* text) { return new QLabel(Text(text)); }

// A page: the group box captioned as its tree entry fills it. Its layout
// holds the page's rows, from the top. The page is named by the caption's
// source text, the same in every language.
QWidget* AddPage(QStackedWidget* pages, const char* caption, QVBoxLayout** rows) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromUtf8(caption));
  auto* group = new QGroupBox(Text(caption), page);
  auto* fill = new QVBoxLayout(page);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(group);
  *rows = new QVBoxLayout(group);
  (*rows)->setContentsMargins(12, 12, 12, 8);
  (*rows)->setSpacing(6);
  pages->addWidget(page);
  return page;
}

// A group box inside a page, with its own rows.
QGroupBox* AddGroup(QVBoxLayout* rows, const char* caption, QLayout* content) {
  auto* group = new QGroupBox(Text(caption));
  group->setLayout(content);
  content->setContentsMargins(6, 4, 6, 4);
  rows->addWidget(group);
  return group;
}

TEditUpDown* NewUpDown(int width, int min, int max) {
  auto* edit = new TEditUpDown;
  edit->setFixedWidth(width);
  edit->SetMin(min);
  edit->SetMax(max);
  return edit;
}

template <typename Edit>
Edit* NewEdit(int minWidth) {
  auto* edit = new Edit;
  edit->setMinimumSize(minWidth, kEditHeight);
  return edit;
}

}  // namespace

void TSetForm::BuildControls() {
  setWindowTitle(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Settings")));
  setFont(DialogFont());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  const char* const entries[] = {
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Refresh"), QT_TRANSLATE_NOOP("kesto::TSetForm", "Network"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Clock"),   QT_TRANSLATE_NOOP("kesto::TSetForm", "Memory"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Design"),  QT_TRANSLATE_NOOP("kesto::TSetForm", "Hot Keys"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Mail")};
  TreeView = new QTreeWidget;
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
  PageControl = new QStackedWidget;
  PageControl->setMinimumSize(kMinPageWidth, kMinPageHeight);
  QVBoxLayout* rows = nullptr;

  TabInterval = AddPage(PageControl, entries[0], &rows);
  TkbInterval = new QSlider(Qt::Horizontal);
  // From 100 ms (anything faster only burns the processor) to 10 s, in
  // steps of 100 ms by the arrows and of a second by Page Up/Down.
  TkbInterval->setRange(kMinRefreshIntervalMs, 10000);
  TkbInterval->setTickPosition(QSlider::TicksBelow);
  TkbInterval->setTickInterval(10000);  // marks at the two ends only
  TkbInterval->setSingleStep(100);
  TkbInterval->setPageStep(1000);
  LInterval = new QLabel("0ms");
  rows->addSpacing(12);
  rows->addWidget(TkbInterval);
  rows->addSpacing(4);
  rows->addWidget(LInterval);
  rows->addStretch();

  TabNetwork = AddPage(PageControl, entries[1], &rows);
  CBDevice = new QComboBox;
  CBDevice->setEditable(false);
  auto* devices = new QVBoxLayout;
  devices->addWidget(CBDevice);
  AddGroup(rows, QT_TRANSLATE_NOOP("kesto::TSetForm", "Watched device"), devices);
  rows->addStretch();

  TabTime = AddPage(PageControl, entries[2], &rows);
  EdtSNTP = NewEdit<QLineEdit>(0);
  ChkAutoSetTime = new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Set the clock without asking")));
  rows->addWidget(NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "Address of the NTP or SNTP server")));
  rows->addWidget(EdtSNTP);
  rows->addSpacing(8);
  rows->addWidget(ChkAutoSetTime);
  rows->addStretch();

  TabDefrag = AddPage(PageControl, entries[3], &rows);
  rows->setContentsMargins(4, 4, 4, 2);
  rows->setSpacing(2);
  TrkDefrag = new QSlider(Qt::Horizontal);
  TrkDefrag->setRange(0, 100);
  LDefrag = new QLabel("100M");
  LDefrag->setMinimumWidth(56);
  auto* amount = new QHBoxLayout;
  amount->addWidget(TrkDefrag, 1);
  amount->addWidget(LDefrag);
  AddGroup(rows, QT_TRANSLATE_NOOP("kesto::TSetForm", "Amount to free"), amount);
  // Each line reads as a sentence: check box, number, the rest of the
  // sentence; the last one's sentence goes on under its text.
  ChkAutoMem = new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Free RAM")));
  EdtAutoMem = NewUpDown(48, 0, 100);
  ChkAutoTime = new QCheckBox;
  EdtAutoTime = NewUpDown(48, 0, kMaxOptimiseMinutes);
  ChkAutoCPU = new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "CPU at")));
  EdtAutoCPU = NewUpDown(48, 0, 100);
  auto* automatic = new QGridLayout;
  automatic->setHorizontalSpacing(3);
  automatic->setVerticalSpacing(2);
  const std::pair<QCheckBox*, TEditUpDown*> sentences[] = {
      {ChkAutoMem, EdtAutoMem}, {ChkAutoTime, EdtAutoTime}, {ChkAutoCPU, EdtAutoCPU}};
  const char* const sentenceEnds[] = {QT_TRANSLATE_NOOP("kesto::TSetForm", "MB or less: run"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "minutes apart: run"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "% or more:")};
  for (int row = 0; row < 3; ++row) {
    automatic->addWidget(sentences[row].first, row, 0);
    automatic->addWidget(sentences[row].second, row, 1);
    automatic->addWidget(NewLabel(sentenceEnds[row]), row, 2);
  }
  auto* notRun = NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "do not run automatically"));
  notRun->setIndent(kCheckTextIndent);
  automatic->addWidget(notRun, 3, 0, 1, 3);
  automatic->setColumnStretch(2, 1);
  AddGroup(rows, QT_TRANSLATE_NOOP("kesto::TSetForm", "Run automatically"), automatic);
  rows->addStretch();

  TabDesign = AddPage(PageControl, entries[4], &rows);
  NumSCB = new TSelectColorButton;
  NumSCB->setFixedSize(NumSCB->size());
  auto* tray = new QHBoxLayout;
  tray->setSpacing(12);
  tray->addWidget(NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "Number colour")));
  tray->addWidget(NumSCB);
  tray->addStretch();
  AddGroup(rows, QT_TRANSLATE_NOOP("kesto::TSetForm", "Tray"), tray);
  ChkAutoStart = new QCheckBox(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Start at login")));
  rows->addSpacing(4);
  rows->addWidget(ChkAutoStart);
  // The language is a matter of the whole program, shown the way it looks:
  // each language by its own name. It is chosen once, at the start.
  CBLanguage = new QComboBox;
  CBLanguage->setMinimumHeight(kEditHeight);
  CBLanguage->addItem(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Automatic (system)")), QStringLiteral("auto"));
  CBLanguage->addItem(QStringLiteral("English"), QStringLiteral("English"));
  CBLanguage->addItem(QString::fromUtf8("\u65e5\u672c\u8a9e"), QStringLiteral("Japanese"));  // "Japanese" in Japanese
  auto* language = new QHBoxLayout;
  language->setSpacing(8);
  language->addWidget(NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "Language")));
  language->addWidget(CBLanguage, 1);
  rows->addSpacing(4);
  rows->addLayout(language);
  auto* nextStart = NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "Takes effect at the next start."));
  rows->addWidget(nextStart);
  rows->addStretch();

  TabHotKey = AddPage(PageControl, entries[5], &rows);
  const char* const hotKeyLabels[] = {QT_TRANSLATE_NOOP("kesto::TSetForm", "Show window"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "Optimise memory"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "TCP/IP connections"),
                                      QT_TRANSLATE_NOOP("kesto::TSetForm", "Set the clock")};
  THotKeyEdit** const hotKeyBoxes[] = {&HKWindow, &HKDefrag, &HKTCP, &HKTime};
  auto* keys = new QGridLayout;
  keys->setVerticalSpacing(7);
  keys->setHorizontalSpacing(8);
  for (int i = 0; i < 4; ++i) {
    *hotKeyBoxes[i] = NewEdit<THotKeyEdit>(112);
    keys->addWidget(NewLabel(hotKeyLabels[i]), i, 0);
    keys->addWidget(*hotKeyBoxes[i], i, 1);
  }
  keys->setColumnStretch(1, 1);
  rows->addLayout(keys);
  // Three lines under the boxes; the text comes with the host's answer.
  LHotKeyService = new FixedHeightNote;
  LHotKeyService->setWordWrap(true);
  LHotKeyService->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LHotKeyService->setMinimumHeight(3 * LHotKeyService->fontMetrics().lineSpacing() + 4);
  // A warning about the chosen keys takes the service line's place.
  LHotKeyWarning = new FixedHeightNote;
  LHotKeyWarning->setWordWrap(true);
  LHotKeyWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LHotKeyWarning->setMinimumHeight(LHotKeyService->minimumHeight());
  LHotKeyWarning->hide();

  rows->addWidget(LHotKeyService, 1);
  rows->addWidget(LHotKeyWarning, 1);

  TabMail = AddPage(PageControl, entries[6], &rows);
  const char* const mailLabels[] = {
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Mail server"), QT_TRANSLATE_NOOP("kesto::TSetForm", "User ID"),
      QT_TRANSLATE_NOOP("kesto::TSetForm", "Password"), QT_TRANSLATE_NOOP("kesto::TSetForm", "POP3 port")};
  QLineEdit** const mailEdits[] = {&EdtHost, &EdtUser, &EdtPass, &EdtPort};
  for (QLineEdit** edit : mailEdits) *edit = NewEdit<QLineEdit>(0);
  auto* account = new QGridLayout;
  account->setVerticalSpacing(6);
  account->setHorizontalSpacing(8);
  for (int i = 0; i < 3; ++i) {
    account->addWidget(NewLabel(mailLabels[i]), i, 0);
    account->addWidget(*mailEdits[i], i, 1);
  }
  // The encryption beside the port it decides.
  EdtPort->setFixedWidth(44);
  CBMailTLS = new QComboBox;
  CBMailTLS->setMinimumHeight(kEditHeight);
  for (const char* choice : kMailTLSChoices) CBMailTLS->addItem(Text(choice));
  auto* port = new QHBoxLayout;
  port->setSpacing(6);
  port->addWidget(EdtPort);
  port->addWidget(CBMailTLS, 1);
  account->addWidget(NewLabel(mailLabels[3]), 3, 0);
  account->addLayout(port, 3, 1);
  rows->addLayout(account);
  connect(CBMailTLS, &QComboBox::currentIndexChanged, this, [this] { ShowMailTLSNote(); });
  // A choice made by hand takes the port along when it is the other kind's
  // standard one; a port of the user's own stays.
  connect(CBMailTLS, &QComboBox::activated, this, [this](int index) {
    if (index == 2 && EdtPort->text() == "110") EdtPort->setText("995");
    if (index != 2 && EdtPort->text() == "995") EdtPort->setText("110");
  });
  EdtPass->setEchoMode(QLineEdit::Password);
  EdtPass->setStyleSheet("lineedit-password-character: 42");  // "*" for each character
  EdtCheckTime = NewUpDown(64, 0, kMaxMailMinutes);
  auto* checkTime = new QHBoxLayout;
  checkTime->setSpacing(6);
  checkTime->addWidget(NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "Check mail every")));
  checkTime->addWidget(EdtCheckTime);
  checkTime->addWidget(NewLabel(QT_TRANSLATE_NOOP("kesto::TSetForm", "min")));
  checkTime->addStretch();
  rows->addLayout(checkTime);
  // Two lines under the boxes: the encryption's note and where the password
  // is kept; their texts come with the choice and the password's place.
  LMailTLS = new QLabel;
  LMailPassword = new QLabel;
  rows->addWidget(LMailTLS);
  rows->addWidget(LMailPassword);
  rows->addStretch();

  Button1 = new QPushButton(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "OK")));
  Button2 = new QPushButton(Text(QT_TRANSLATE_NOOP("kesto::TSetForm", "Cancel")));
  for (QPushButton* button : {Button1, Button2}) button->setMinimumSize(kButtonWidth, kButtonHeight);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);

  auto* sides = new QHBoxLayout;
  sides->setSpacing(7);
  sides->addWidget(TreeView);
  sides->addWidget(PageControl, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(11);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(8, 8, 2, 1);
  window->setSpacing(7);
  window->addLayout(sides, 1);
  window->addLayout(buttons);
  // The size the contents need, and no other: the pages are not made to stretch.
  window->setSizeConstraint(QLayout::SetFixedSize);
  // The tree is as wide as its longest entry needs, measured in the
  // dialog's font, which it has now that it is in the dialog: the entry, its
  // indentation, the margins the style keeps around an entry, the frame.
  const QFontMetrics metrics(TreeView->font());
  int widest = metrics.horizontalAdvance(root->text(0));
  for (int i = 0; i < root->childCount(); ++i)
    widest = std::max(widest, TreeView->indentation() + metrics.horizontalAdvance(root->child(i)->text(0)));
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TreeView) + 1);
  TreeView->setFixedWidth(std::max(kMinTreeWidth, widest + margins + 2 * TreeView->frameWidth() + 4));
}

}  // namespace kesto
