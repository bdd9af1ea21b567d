// The gadget on an X11 desktop whose tray is a StatusNotifierItem host on
// the session bus: the tray number goes there, not into an XEmbed tray.
#include <QDBusConnection>

#include "e2e/gadget_fixture.h"
#include "e2e/sni_query.h"

namespace kesto::test {
namespace {

TEST_F(GadgetE2E, WithAStatusNotifierHostOnTheBusTheTrayNumberShowsThere) {
  ASSERT_TRUE(desktop_->StartSniTray()) << desktop_->Error();
  GadgetProcess* gadget = StartGadget({{"TrayInfo", "4"}, {"RefreshInterval", "500"}});
  ASSERT_NE(gadget, nullptr);

  QDBusConnection bus = desktop_->SessionBus()->Connect("gadget-sni-e2e");
  std::optional<SniItem> item;
  ASSERT_TRUE(TestDesktop::WaitFor([&] { return (item = FindSniItem(bus, gadget->Pid())).has_value(); }, 10000))
      << "no tray item registered: " << gadget->Output();
  EXPECT_FALSE(TrayIconRect(*desktop_, gadget->Pid())) << "an XEmbed icon as well";

  // The host's bar, along the top of the screen (tint2 has the bottom), shows
  // the number in its colour.
  int blue = 0;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] {
        const QImage screen = Shot("sni-tray");
        blue = CountPixels(screen, QRect(0, 0, screen.width(), 40), IsNumberBlue);
        return blue >= 8;
      },
      10000))
      << "blue pixels in the host's bar: " << blue;
}

}  // namespace
}  // namespace kesto::test
