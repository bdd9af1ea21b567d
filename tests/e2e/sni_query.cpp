/*
 * Queries a StatusNotifierItem over D-Bus the way a tray host would. FindSniItem asks the watcher
 * for its registered items and picks the one whose bus name belongs to a given PID. The other
 * functions take that SniItem to read its properties through org.freedesktop.DBus.Properties.Get.
 * They decode its icon pictures and tooltip, flatten its dbusmenu layout, and invoke its methods
 * or menu clicks. Every call goes through Call, which blocks up to five seconds.
 */
#include "e2e/sni_query.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace kesto::test {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kItem = "org.kde.StatusNotifierItem";
constexpr const char* kMenu = "com.canonical.dbusmenu";
constexpr int kTimeoutMs = 5000;

// Blocks for the reply or until `kTimeoutMs`. An error or time-out comes back as a message whose
// type is not ReplyMessage.
QDBusMessage Call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& args) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(args);
  return bus.call(call, QDBus::Block, kTimeoutMs);
}

QVariant Property(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
  // Properties.Get answers with a variant. An empty QVariant stands for an error reply or one with
  // no arguments.
  const QDBusMessage reply = Call(bus, service, path, "org.freedesktop.DBus.Properties", "Get", {interface, name});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

// One picture of an a(iiay): ARGB32 in network byte order.
QImage DecodePixmap(int width, int height, const QByteArray& bytes) {
  // The byte count must fit the size exactly, e.g. 16×16 needs 1024 bytes. Anything else gives a
  // null image.
  if (width <= 0 || height <= 0 || bytes.size() != qsizetype(width) * height * 4) return {};
  QImage image(width, height, QImage::Format_ARGB32);
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, p += 4) image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
  return image;
}

// The pictures of an a(iiay), as the host reads them.
std::vector<QImage> ReadPixmaps(const QDBusArgument& arg) {
  // A picture that fails to decode stays in the list as a null image rather than being skipped.
  std::vector<QImage> pictures;
  arg.beginArray();
  while (!arg.atEnd()) {
    int width = 0, height = 0;
    QByteArray bytes;
    arg.beginStructure();
    arg >> width >> height >> bytes;
    arg.endStructure();
    pictures.push_back(DecodePixmap(width, height, bytes));
  }
  arg.endArray();
  return pictures;
}

// Entries are added depth-first, each parent before its children. Every child comes wrapped in a
// variant and is read with the parent's id.
void ReadLayout(const QDBusArgument& arg, int parent, std::vector<MenuEntry>& out) {
  MenuEntry entry;
  QVariantMap properties;
  arg.beginStructure();
  arg >> entry.id >> properties;
  entry.parent = parent;
  entry.label = properties.value("label").toString();
  entry.type = properties.value("type").toString();
  // An entry without "enabled" counts as enabled.
  entry.enabled = properties.value("enabled", true).toBool();
  // `toggleState` is set only for entries with a non-empty toggle-type. It is -1 when no
  // toggle-state is given.
  if (properties.contains("toggle-type") && !properties.value("toggle-type").toString().isEmpty())
    entry.toggleState = properties.value("toggle-state", -1).toInt();
  out.push_back(entry);
  const int id = entry.id;
  arg.beginArray();
  while (!arg.atEnd()) {
    QDBusVariant child;
    arg >> child;
    ReadLayout(child.variant().value<QDBusArgument>(), id, out);
  }
  arg.endArray();
  arg.endStructure();
}

}  // namespace

// Returns the first registered item whose bus name is owned by `pid`. It returns nullopt when none
// is, or when the watcher could not be read.
std::optional<SniItem> FindSniItem(QDBusConnection& bus, qint64 pid) {
  const QVariant items = Property(bus, kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisteredStatusNotifierItems");
  for (const QString& entry : items.toStringList()) {
    // "service/path", or the service alone (the item at the usual path).
    const qsizetype slash = entry.indexOf('/');
    // The path keeps its leading slash: "a/b/c" gives service "a" and path "/b/c".
    SniItem item{slash < 0 ? entry : entry.left(slash), slash < 0 ? "/StatusNotifierItem" : entry.mid(slash)};
    if (bus.interface()->servicePid(item.service).value() == pid) return item;
  }
  return std::nullopt;
}

// With `size` above 0 the result is the last picture of exactly `size`×`size`. Otherwise it is the
// first of the widest. A null image means no match.
QImage SniIconPixmap(QDBusConnection& bus, const SniItem& item, int size) {
  const QVariant value = Property(bus, item.service, item.path, kItem, "IconPixmap");
  if (!value.canConvert<QDBusArgument>()) return {};
  QImage best;
  for (const QImage& image : ReadPixmaps(value.value<QDBusArgument>()))
    if (size > 0 ? image.width() == size && image.height() == size : image.width() > best.width()) best = image;
  return best;
}

std::optional<SniToolTip> SniItemToolTip(QDBusConnection& bus, const SniItem& item) {
  const QVariant value = Property(bus, item.service, item.path, kItem, "ToolTip");
  if (!value.canConvert<QDBusArgument>()) return std::nullopt;
  const QDBusArgument arg = value.value<QDBusArgument>();
  // Any other shape of tooltip gives nullopt instead of a misread.
  if (arg.currentSignature() != "(sa(iiay)ss)") return std::nullopt;
  QString iconName;
  SniToolTip tip;
  arg.beginStructure();
  arg >> iconName;
  // The picture array has to be read past to reach the title and description.
  ReadPixmaps(arg);  // the tip's own icon, not looked at
  arg >> tip.title >> tip.description;
  arg.endStructure();
  return tip;
}

// Menu is an object path, which `toString` would not give. Its path text is returned instead.
QString SniStringProperty(QDBusConnection& bus, const SniItem& item, const QString& name) {
  const QVariant value = Property(bus, item.service, item.path, kItem, name);
  if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
    return value.value<QDBusObjectPath>().path();
  return value.toString();
}

bool SniCall(QDBusConnection& bus, const SniItem& item, const QString& method) {
  // The two ints are the x and y that the item's activation methods take. True only for a proper
  // reply.
  return Call(bus, item.service, item.path, kItem, method, {0, 0}).type() == QDBusMessage::ReplyMessage;
}

std::vector<MenuEntry> SniMenu(QDBusConnection& bus, const SniItem& item) {
  const QString menu = SniStringProperty(bus, item, "Menu");
  std::vector<MenuEntry> entries;
  // "/NO_DBUSMENU" is the path an item gives when it has no menu, so the list stays empty.
  if (menu.isEmpty() || menu == "/NO_DBUSMENU") return entries;
  // Parent 0 and depth -1 ask for the whole tree, and the empty list asks for every property. The
  // reply is a revision number followed by the layout.
  const QDBusMessage reply = Call(bus, item.service, menu, kMenu, "GetLayout", {0, -1, QStringList()});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return entries;
  // The root is entered with parent -1.
  ReadLayout(reply.arguments().at(1).value<QDBusArgument>(), -1, entries);
  return entries;
}

bool SniMenuClick(QDBusConnection& bus, const SniItem& item, int id) {
  const QString menu = SniStringProperty(bus, item, "Menu");
  const QDBusMessage reply =
      Call(bus, item.service, menu, kMenu, "Event", {id, QString("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace kesto::test
