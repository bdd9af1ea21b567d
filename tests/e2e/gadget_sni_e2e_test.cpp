// The gadget on an X11 desktop whose tray is a StatusNotifierItem host on
// the session bus: the tray number goes there, not into an XEmbed tray.
#include <QDBusConnection>

#include "e2e/gadget_fixture.h"
#include "e2e/sni_query.h"

namespace kesto::test {
namespace {

// Where the host draws its bar: its viewable window of some width.
QRect SniTrayArea(const TestDesktop& desktop) {
  const CommandResult found = desktop.Run("xdotool", {"search", "--classname", "gtk-sni-tray-standalone"});
  for (const QString& id : QString::fromStdString(found.out).split('\n', Qt::SkipEmptyParts)) {
    const XWindowState state = WindowState(desktop, id.toStdString());
    if (state.viewable && state.rect.width() > 100) return state.rect;
  }
  return {};
}

TEST_F(GadgetE2E, WithAStatusNotifierHostOnTheBusTheTrayNumberShowsThere) {
  ASSERT_TRUE(desktop_->StartSniTray()) << desktop_->Error();
  GadgetProcess* gadget = StartGadget({{"TrayInfo", "4"}, {"RefreshInterval", "500"}});
  ASSERT_NE(gadget, nullptr);

  QDBusConnection bus = desktop_->SessionBus()->Connect("gadget-sni-e2e");
  std::optional<SniItem> item;
  ASSERT_TRUE(TestDesktop::WaitFor([&] { return (item = FindSniItem(bus, gadget->Pid())).has_value(); }, 10000))
      << "no tray item registered: " << gadget->Output();
  EXPECT_FALSE(TrayIconRect(*desktop_, gadget->Pid())) << "an XEmbed icon as well";

  // The host's bar shows the number in its colour.
  int blue = 0;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] {
        const QRect area = SniTrayArea(*desktop_);
        blue = area.isEmpty() ? 0 : CountPixels(Shot("sni-tray"), area, IsNumberBlue);
        return blue >= 8;
      },
      10000))
      << "blue pixels in the host's bar: " << blue;
}

}  // namespace
}  // namespace kesto::test
