#include "core/tray_menu.h"

namespace kesto {
namespace {

QAction* Entry(QMenu* menu, const char* name, const char* caption, int tag = 0) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromUtf8(name));
  action->setData(tag);
  return action;
}

QMenu* Submenu(QMenu* menu, const char* name, const char* caption) {
  QMenu* sub = menu->addMenu(QString::fromUtf8(caption));
  sub->setObjectName(QString::fromUtf8(name));
  sub->menuAction()->setObjectName(QString::fromUtf8(name));
  return sub;
}

}  // namespace

int TagOf(const QAction* action) { return action->data().toInt(); }

void Click(QAction* action) {
  if (action != nullptr && action->isEnabled()) action->trigger();
}

// The menu belongs to `owner` (a Qt parent), not to this struct of pointers.
// cppcheck-suppress [noCopyConstructor, noOperatorEq]
TrayMenu::TrayMenu(QWidget* owner) : menu(new QMenu(owner)) {
  menu->setObjectName("TrayMenu");
  NAbout = Entry(menu, "NAbout", "バージョン情報");
  menu->addSeparator()->setObjectName("N2");
  NTime = Entry(menu, "NTime", "時刻合わせ");
  NTCP = Entry(menu, "NTCP", "TCP/IP接続の表示");

  NTransParent = Submenu(menu, "NTransParent", "ウインドウの透明度");
  static constexpr const char* kTransNames[10] = {"N01",  "N101", "N201", "N301", "N401",
                                                  "N501", "N601", "N701", "N801", "N901"};
  for (int p = 0; p < 10; ++p) {
    const std::string caption = std::to_string(p * 10) + "%";
    transparency[p] = Entry(NTransParent, kTransNames[p], caption.c_str(), p * 10);
    transparency[p]->setCheckable(true);
  }

  NTray = Submenu(menu, "NTray", "トレイ表示切り替え");
  struct TrayEntry {
    const char* name;
    const char* caption;
    int tag;
  };
  static constexpr TrayEntry kTray[11] = {
      {"N3", "なし", 0},           {"NSys", "システムリソース", 1}, {"NUser", "User リソース", 2},
      {"NGDI", "GDI リソース", 3}, {"CPU1", "CPU使用率", 4},        {"N5", "空きメモリ量", 5},
      {"N4", "使用メモリ量", 9},   {"N6", "スワップ率", 6},         {"N7", "受信速度", 7},
      {"N8", "送信速度", 8},       {"N9", "メール数", 10},
  };
  for (int p = 0; p < 11; ++p) {
    tray[p] = Entry(NTray, kTray[p].name, kTray[p].caption, kTray[p].tag);
    tray[p]->setCheckable(true);
  }
  NSys = tray[1];
  NUser = tray[2];
  NGDI = tray[3];

  NDefrag = Submenu(menu, "NDefrag", "メモリの最適化");
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "NDefrag" + std::to_string(i * 10);
    const std::string caption = std::to_string(i * 10) + "%";
    defragPercent[i - 1] = Entry(NDefrag, name.c_str(), caption.c_str(), i * 10);
  }
  NSetValue = Entry(NDefrag, "NSetValue", "設定値", 0);

  NSkin = Submenu(menu, "NSkin", "スキン");
  // A hidden first entry keeps the item a submenu, so opening it rebuilds the list.
  QAction* placeholder = NSkin->addAction(QString());
  placeholder->setVisible(false);
  NSet = Entry(menu, "NSet", "設定");
  NSnap = Entry(menu, "NSnap", "画面端に張り付く");
  NSnap->setCheckable(true);
  NSnap->setChecked(false);
  NTop = Entry(menu, "NTop", "常にトップにする");
  NTop->setCheckable(true);
  NTop->setChecked(true);
  NShow = Entry(menu, "NShow", "表示/非表示");
  menu->addSeparator()->setObjectName("N1");
  NExit = Entry(menu, "NExit", "終了");
}

}  // namespace kesto
