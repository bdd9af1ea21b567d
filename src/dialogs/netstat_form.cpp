/*
 * A dialog that lists TCP connections. The constructor places the widgets at fixed pixel positions
 * and fills the rows through RefreshList from reader_, which by default reads this machine's
 * table. A header click sorts the rows through lvColumnClick, using the shared sortFlags_, which
 * flip after each sort. Ctrl+C or the context menu copies the selected row as tab-separated text.
 * TcpListCommand keeps at most one form open at a time: it runs the form modally, and a second Run
 * while the form is open closes it.
 */
#include "dialogs/netstat_form.h"

#include <QClipboard>
#include <QCollator>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include <algorithm>

#include "dialogs/dialog_font.h"

namespace kesto {
namespace {

// Every space is dropped, including those inside a field; other whitespace is kept.
QString WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return QString::fromStdString(out);
}

QString Text(const char* source) { return QCoreApplication::translate("kesto::TNetstatForm", source); }

}  // namespace

TNetstatForm::TNetstatForm(NetstatSortFlags& sortFlags, TcpRecordReader reader, QWidget* parent)
    : QDialog(parent), sortFlags_(sortFlags), reader_(std::move(reader)) {
  // An empty reader falls back to the machine's own table, so callers that do not supply a reader
  // can pass {}.
  if (!reader_) reader_ = [] { return ReadTcpConnections(); };
  setWindowTitle(Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "TCP/IP Connections")));
  setFont(DialogFont());
  // The size is fixed because every child sits at an absolute position laid out for DialogFont.
  setFixedSize(528, 302);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  lv = new QTreeWidget(this);
  lv->setGeometry(8, 8, 512, 252);
  lv->setColumnCount(4);
  lv->setHeaderLabels({Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "Local Address")),
                       Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "Remote Address")),
                       Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "State")),
                       Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "Program"))});
  lv->setColumnWidth(0, 150);
  lv->setColumnWidth(1, 150);
  lv->setColumnWidth(2, 90);
  lv->setColumnWidth(3, 100);
  lv->setRootIsDecorated(false);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setSortingEnabled(false);  // the header sorts by its own rules
  lv->header()->setSectionsClickable(true);
  lv->header()->setStretchLastSection(false);
  // Header clicks are routed by hand to lvColumnClick; the tree's own sorting is off.
  connect(lv->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvColumnClick(column); });

  PopupMenu = new QMenu(this);
  Copy = PopupMenu->addAction(Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "&Copy")));
  Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Copy->setShortcutContext(Qt::WindowShortcut);
  addAction(Copy);  // Ctrl+C works without opening the menu
  connect(Copy, &QAction::triggered, this, [this] { CopyClick(); });
  lv->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lv, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(lv->viewport()->mapToGlobal(at)); });

  Button1 = new QPushButton(Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "Refresh")), this);
  Button1->setGeometry(364, 268, 75, 25);
  Button2 = new QPushButton(Text(QT_TRANSLATE_NOOP("kesto::TNetstatForm", "Close")), this);
  Button2->setGeometry(445, 268, 75, 25);
  Button2->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  // The rows are read here, so the list is full the first time it is shown.
  RefreshList();
}

void TNetstatForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is centred on the primary screen's available area at each show. With no screen, it
  // stays where it was placed.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TNetstatForm::RefreshList() {
  // Clearing deletes the old rows and the selection. The new rows come in the reader's order, not
  // the last sort's, although the sort flags keep their state.
  lv->clear();
  for (const TTcpConnection& record : reader_()) {
    auto* row = new QTreeWidgetItem(lv);
    // The padding of the address and port formats, and the trailing space
    // of names such as "DNS ", are not wanted in a list.
    row->setText(0, WithoutSpaces(record.LocalAddress + ":" + record.LocalPort));
    row->setText(1, WithoutSpaces(record.RemoteAddress + ":" + record.RemotePort));
    row->setText(2, QString::fromStdString(record.State));
    row->setText(3, QString::fromStdString(record.Program));
  }
}

void TNetstatForm::lvColumnClick(int column) {
  // A column outside the four flags is ignored.
  if (column < 0 || column >= int(sortFlags_.size())) return;
  // A false flag sorts ascending. The flag flips afterwards, so a first click on State sorts A to
  // Z and a second click sorts Z to A.
  const bool descending = sortFlags_[std::size_t(column)];
  // Texts, not numbers: "10.0.0.5" comes before "9.1.1.1".
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  collator.setNumericMode(false);

  std::vector<QTreeWidgetItem*> rows;
  while (lv->topLevelItemCount() > 0) rows.push_back(lv->takeTopLevelItem(0));
  std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    const int order = collator.compare(a->text(column), b->text(column));
    // Descending tests order > 0 instead of negating the ascending test, so equal texts stay
    // unordered and the sort stays valid and stable.
    return descending ? order > 0 : order < 0;
  });
  for (QTreeWidgetItem* row : rows) lv->addTopLevelItem(row);
  sortFlags_[std::size_t(column)] = !descending;
}

// With no row selected there is nothing to copy, and the clipboard keeps
// what it had. The program, when known, follows as a fourth column.
void TNetstatForm::CopyClick() {
  const QList<QTreeWidgetItem*> selected = lv->selectedItems();
  if (selected.isEmpty()) return;
  // The selection mode is single, so the first selected row is the only one.
  const QTreeWidgetItem* row = selected.front();
  QString text = row->text(0) + '\t' + row->text(1) + '\t' + row->text(2);
  // For example, a row with an empty Program column gives "a\tb\tLISTEN" with no trailing tab.
  if (!row->text(3).isEmpty()) text += '\t' + row->text(3);
  QGuiApplication::clipboard()->setText(text);
}

void TcpListCommand::Run(QWidget* parent, const std::function<void(QDialog& dialog)>& runDialog) {
  // The form is already open, so this call is nested in its exec. Rejecting the form ends that
  // exec, and the outer call then deletes the form.
  if (open_) {
    open_->reject();
    return;
  }
  // The form borrows SortFlags, so the order flags last across openings. It gets its own copy of
  // the reader.
  open_ = new TNetstatForm(SortFlags, reader_, parent);
  if (runDialog)
    runDialog(*open_);
  else
    open_->exec();
  // The form may already be gone with its parent; the guarded pointer knows.
  delete open_.data();
  // After clearing, IsOpen is false and the next Run opens a new form. Deleting a pointer already
  // nulled by the guard does nothing.
  open_.clear();
}

}  // namespace kesto
