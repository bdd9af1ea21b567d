#pragma once
// TNetstatForm: the list of the machine's listening and established TCP
// endpoints and the programs that hold them, with refresh, sorting by any
// column and copying one row.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <vector>

#include "probes/tcp_connections.h"

namespace kesto {

// Where the rows come from: this machine's table unless a test says otherwise.
using TcpRecordReader = std::function<std::vector<TTcpConnection>()>;

// One flag per column: false sorts the next click ascending, true descending.
// They belong to the program, not to one opening of the list.
using NetstatSortFlags = std::array<bool, 4>;

class TNetstatForm : public QDialog {
 public:
  // `sortFlags` must outlive the dialog. Fills the list at once.
  explicit TNetstatForm(NetstatSortFlags& sortFlags, TcpRecordReader reader = {}, QWidget* parent = nullptr);

  void RefreshList();
  void lvColumnClick(int column);
  void CopyClick();
  void Button1Click() { RefreshList(); }
  void Button2Click() { reject(); }

  QTreeWidget* lv = nullptr;
  QPushButton* Button1 = nullptr;  // "Refresh"
  QPushButton* Button2 = nullptr;  // "Close"
  QMenu* PopupMenu = nullptr;
  QAction* Copy = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  NetstatSortFlags& sortFlags_;
  TcpRecordReader reader_;
};

// The TCP command: opens the list modally, or, when the list is already open
// (the hot key still arrives while it is), closes it. The main window keeps
// one for the whole run; it also keeps the sort flags between openings.
class TcpListCommand {
 public:
  explicit TcpListCommand(TcpRecordReader reader = {}) : reader_(std::move(reader)) {}

  // Returns when the list it opened has been closed, or at once when it
  // closed one. The list runs with `runDialog` when given (exec() otherwise).
  void Run(QWidget* parent, const std::function<void(QDialog& dialog)>& runDialog = {});
  bool IsOpen() const { return !open_.isNull(); }
  TNetstatForm* OpenForm() const { return open_.data(); }

  NetstatSortFlags SortFlags{};

 private:
  TcpRecordReader reader_;
  QPointer<TNetstatForm> open_;
};

}  // namespace kesto
