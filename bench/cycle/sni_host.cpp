// A tray host for the refresh benchmark with the StatusNotifierItem tray:
// it owns org.kde.StatusNotifierWatcher on the bus it is given, takes the
// items that register, and after each NewIcon fetches IconPixmap (after each
// NewToolTip the ToolTip), as a panel does before it draws the icon again.
//   bench_sni_host BUS_ADDRESS
// It prints "ready" once it is the watcher and "item NAME" for each item.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>

#include <cstdio>

namespace {

class Host : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

 public:
  explicit Host(QDBusConnection bus) : bus_(std::move(bus)) {}

  bool Start() {
    return bus_.registerObject("/StatusNotifierWatcher", this, QDBusConnection::ExportScriptableSlots) &&
           bus_.registerService("org.kde.StatusNotifierWatcher");
  }

 public Q_SLOTS:
  Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service) {
    item_ = service;
    bus_.connect(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "NewIcon", this, SLOT(NewIcon()));
    bus_.connect(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "NewToolTip", this, SLOT(NewToolTip()));
    std::printf("item %s\n", qPrintable(service));
    std::fflush(stdout);
    Fetch("IconPixmap");
  }
  void NewIcon() { Fetch("IconPixmap"); }
  void NewToolTip() { Fetch("ToolTip"); }

 private:
  void Fetch(const char* property) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(item_, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
    get << QString("org.kde.StatusNotifierItem") << QString(property);
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, pending, &QObject::deleteLater);
  }

  QDBusConnection bus_;
  QString item_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_sni_host BUS_ADDRESS\n");
    return 2;
  }
  Host host(QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "host"));
  if (!host.Start()) {
    std::fprintf(stderr, "bench_sni_host: cannot become the StatusNotifierWatcher\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#include "sni_host.moc"
