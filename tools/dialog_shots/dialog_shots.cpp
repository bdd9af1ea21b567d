// Renders each dialog, and every page of the settings dialog, into a PNG
// file in the folder given on the command line. Run it headless with
// QT_QPA_PLATFORM=offscreen or on any X display; it shows nothing on screen
// for longer than one frame.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "dialogs/about_form.h"
#include "dialogs/netstat_form.h"
#include "dialogs/null_set_form_host.h"
#include "dialogs/set_form.h"
#include "text/ui_language.h"

namespace kesto {
namespace {

// A running program with a few figures to show; it applies nothing.
class ShowcaseHost : public NullSetFormHost {
 public:
  using NullSetFormHost::NullSetFormHost;
  std::int32_t NetworkDevice() const override { return 1; }
  std::int32_t DefragValue() const override { return 128; }
  TColor NumColor() const override { return RGBColor(0, 0, 255); }
  std::int64_t TotalMemoryMB() const override { return 7936; }
  std::vector<std::string> DeviceList() const override { return {"lo", "enp3s0", "wlp2s0"}; }
};

bool Save(QWidget& widget, const QString& file) {
  widget.show();
  QApplication::processEvents();
  const bool saved = widget.grab().save(file);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
  return saved;
}

std::vector<TTcpConnection> ShowcaseConnections() {
  auto addr = [](unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; };
  std::vector<TMibTcpRow> rows{
      {kTcpListening, addr(0, 0, 0, 0), 25, 0, 0},
      {kTcpListening, addr(127, 0, 0, 1), 631, 0, 0},
      {kTcpEstablished, addr(192, 168, 1, 10), 1042, addr(10, 0, 0, 5), 110},
      {kTcpEstablished, addr(192, 168, 1, 10), 50312, addr(93, 184, 216, 34), 80},
      {kTcpEstablished, addr(192, 168, 1, 10), 50320, addr(192, 168, 1, 1), 53},
      {kTcpListening, 0, 631, 0, 0},
  };
  rows[1].program = "cupsd";
  rows[2].program = "fetchmail";
  rows[3].program = "firefox-esr";
  rows[5].ipv6 = true;
  rows[5].localAddr6[15] = 1;  // [::1]
  rows[5].program = "cupsd";
  return ConnectionRecords(rows);
}

}  // namespace
}  // namespace kesto

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The dialogs in the language a run of the program would choose here
  // (KESTOMON_LANG=ja for the Japanese ones).
  const kesto::LanguageChoice language =
      kesto::ChooseUiLanguage(kesto::LanguageInputsFromEnvironment(kesto::LanguageSetting::kAutomatic));
  kesto::InstallUiLanguage(language.language);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(folder);
  bool ok = true;

  const QString ini = folder + "/.dialog_shots.ini";
  {
    QFile file(ini);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(
          "[Kestomon]\nRefreshInterval=2000\nSNTPServer=ntp.nict.jp\nHKWindow=Ctrl+Alt+W\n"
          "HKDefrag=Ctrl+Alt+D\nHKTCP=Ctrl+Alt+T\nChkAutoMem=1\nAutoMem=64\nAutoTime=30\nAutoCPU=80\n"
          "MailHost=pop.example.net\nMailUser=hanako\nMailPass=secret\nMailCheckTime=10\n");
    }
  }
  kesto::ShowcaseHost host(ini.toStdString());
  kesto::TSetForm settings(host);
  QTreeWidgetItem* root = settings.TreeView->topLevelItem(0);
  for (int page = 0; page < root->childCount(); ++page) {
    settings.TreeView->setCurrentItem(root->child(page));
    ok &= kesto::Save(settings, QString("%1/settings_%2.png").arg(folder).arg(page + 1));
  }
  QFile::remove(ini);

  kesto::NetstatSortFlags flags{};
  kesto::TNetstatForm netstat(flags, kesto::ShowcaseConnections);
  netstat.lv->setCurrentItem(netstat.lv->topLevelItem(2));
  ok &= kesto::Save(netstat, folder + "/tcp_list.png");

  kesto::TAboutForm about(
      {"Default", "1.0", "Kestomon Project", "https://kestomon.example.org/skins/", "skins@example.org"});
  ok &= kesto::Save(about, folder + "/about.png");
  return ok ? 0 : 1;
}
