#include "dialogs/hot_key_service_text.h"

namespace kesto {

HotKeyServiceText DescribeHotKeyService(SetFormHost::HotKeyService service) {
  switch (service) {
    case SetFormHost::HotKeyService::X11Grabs:
      return {
          // "Works through X11 key grabs."
          QString::fromUtf8("X11 のキー登録で動作しています。"),
          // "The keys above are taken on the X server as they are."
          QString::fromUtf8("上のキーを X サーバーにそのまま登録します。"),
      };
    case SetFormHost::HotKeyService::DesktopPortal:
      return {
          // "Works through the desktop's shortcut service. The desktop may
          // give other keys; change them in its settings."
          QString::fromUtf8(
              "デスクトップのショートカット機能で動作。別のキーになることがあり、変更はデスクトップの設定で。"),
          // "The keys above are a wish; the desktop decides. On KDE: System
          // Settings → Shortcuts → Kestomon."
          QString::fromUtf8(
              "上のキーは希望です。決めるのはデスクトップです。\nKDE: システム設定 → ショートカット → Kestomon"),
      };
    case SetFormHost::HotKeyService::None: break;
  }
  return {
      // "Not available on this desktop. Register kestomon --toggle etc. in
      // the desktop's key settings."
      QString::fromUtf8(
          "このデスクトップでは使えません。デスクトップのキー設定に kestomon --toggle などを登録してください。"),
      // The four commands, one for each box above: show/hide, optimise
      // memory, TCP list, set the clock.
      QString::fromUtf8("表示/非表示: kestomon --toggle\nメモリ最適化: kestomon --optimise\n"
                        "TCP/IP接続の表示: kestomon --tcp-list\n時計合わせ: kestomon --set-time"),
  };
}

}  // namespace kesto
