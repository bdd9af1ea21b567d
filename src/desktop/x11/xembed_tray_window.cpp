#include "desktop/x11/xembed_tray_window.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QToolTip>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop/tray_icon_image.h"
#include "desktop/x11/x11_connection.h"

namespace kesto {
namespace {

constexpr std::uint32_t kRequestDock = 0;  // the system-tray opcode
constexpr std::uint32_t kXEmbedVersion = 0;
constexpr std::uint32_t kXEmbedMapped = 1;
constexpr int kTipDelayMs = 700;
constexpr int kInitialSize = 22;

// The tray host's window: the owner of the tray selection, or 0.
xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  if (reply == nullptr) return 0;
  const xcb_window_t owner = reply->owner;
  std::free(reply);
  return owner;
}

// The screen whose root window is `root`, and its number; null when none is.
const xcb_screen_t* ScreenOf(xcb_connection_t* c, xcb_window_t root, int* number = nullptr) {
  int n = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem > 0; xcb_screen_next(&it), ++n) {
    if (it.data->root != root) continue;
    if (number != nullptr) *number = n;
    return it.data;
  }
  return nullptr;
}

// The tray selection of the screen whose root window is `root`.
xcb_atom_t TraySelection(xcb_connection_t* c, xcb_window_t root) {
  int screen = 0;
  ScreenOf(c, root, &screen);
  return x11::Atom(("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str());
}

// Adds `mask` to the events this client already takes from `window`: the
// client's mask on a window is one value, which Qt set on the root window.
void AddEventMask(xcb_connection_t* c, xcb_window_t window, std::uint32_t mask) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  if (reply == nullptr) return;
  const std::uint32_t events = reply->your_event_mask | mask;
  std::free(reply);
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
}

// Whether a picture's rows can go to the server as they are: a screen of
// depth 24 that takes 32-bit pixels in this machine's byte order.
bool TakesPixelsAsTheyAre(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (setup == nullptr || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  if (xcb_setup_roots_iterator(setup).data->root_depth != 24) return false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it))
    if (it.data->depth == 24) return it.data->bits_per_pixel == 32;
  return false;
}

// Whether the tray host asks for icons of another depth than the screen's
// (an ARGB visual): the window's background could not be its parent's then.
bool HostWantsAnotherDepth(xcb_connection_t* c, xcb_window_t root, xcb_atom_t selection) {
  const xcb_window_t owner = SelectionOwner(c, selection);
  if (owner == 0) return false;
  const xcb_atom_t visualAtom = x11::Atom("_NET_SYSTEM_TRAY_VISUAL");
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, owner, visualAtom, XCB_ATOM_VISUALID, 0, 1), nullptr);
  if (reply == nullptr) return false;
  xcb_visualid_t visual = 0;
  if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
    visual = *static_cast<const xcb_visualid_t*>(xcb_get_property_value(reply));
  std::free(reply);
  const xcb_screen_t* screen = ScreenOf(c, root);
  if (visual == 0 || screen == nullptr) return false;
  for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem > 0; xcb_depth_next(&depth))
    for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem > 0; xcb_visualtype_next(&v))
      if (v.data->visual_id == visual) return depth.data->depth != screen->root_depth;
  return false;
}

}  // namespace

std::unique_ptr<XEmbedTrayWindow> XEmbedTrayWindow::Create(Sink sink) {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr || !TakesPixelsAsTheyAre(connection)) return nullptr;
  const xcb_window_t root = x11::Root();
  const xcb_atom_t selection = TraySelection(connection, root);
  if (HostWantsAnotherDepth(connection, root, selection)) return nullptr;
  return std::unique_ptr<XEmbedTrayWindow>(new XEmbedTrayWindow(connection, root, selection, std::move(sink)));
}

XEmbedTrayWindow::XEmbedTrayWindow(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t selection, Sink sink)
    : connection_(connection), sink_(std::move(sink)), root_(root), selection_(selection) {
  if (const xcb_screen_t* screen = ScreenOf(connection_, root_)) depth_ = screen->root_depth;
  opcode_ = x11::Atom("_NET_SYSTEM_TRAY_OPCODE");
  manager_atom_ = x11::Atom("MANAGER");
  // A tray host that starts later announces itself on the root window.
  AddEventMask(connection_, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  tipTimer_.setSingleShot(true);
  tipTimer_.setInterval(kTipDelayMs);
  QObject::connect(&tipTimer_, &QTimer::timeout, this, [this] {
    if (!tip_.isEmpty()) QToolTip::showText(pointer_, tip_);
  });
  QCoreApplication::instance()->installNativeEventFilter(this);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    flushesWhenWaiting_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (!flushDue_) return;
      flushDue_ = false;
      xcb_flush(connection_);
    });
  }
}

XEmbedTrayWindow::~XEmbedTrayWindow() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
  Undock();
  xcb_flush(connection_);
}

void XEmbedTrayWindow::Show() {
  if (shown_) return;
  shown_ = true;
  window_ = xcb_generate_id(connection_);
  width_ = height_ = kInitialSize;
  // The tray's own background shows wherever the picture does not cover it.
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE,
                                  XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, std::uint16_t(width_),
                    std::uint16_t(height_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  gc_ = xcb_generate_id(connection_);
  xcb_create_gc(connection_, gc_, window_, 0, nullptr);
  // What the tray host and the tools looking at it read: the XEmbed state
  // (to be mapped once embedded), the owning process, and the names.
  const xcb_atom_t xembedInfo = x11::Atom("_XEMBED_INFO");
  const std::uint32_t info[] = {kXEmbedVersion, kXEmbedMapped};
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, xembedInfo, xembedInfo, 32, 2, info);
  const std::uint32_t pid = std::uint32_t(::getpid());
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, x11::Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                      &pid);
  // Named as Qt names the program's windows: the program file's name, and
  // the application's name as the class and the title.
  const std::string name = QCoreApplication::applicationName().toStdString();
  const QStringList arguments = QCoreApplication::arguments();
  const std::string program = arguments.isEmpty() ? name : QFileInfo(arguments.first()).fileName().toStdString();
  const std::string wmClass = program + '\0' + name + '\0';
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      std::uint32_t(wmClass.size()), wmClass.data());
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      std::uint32_t(name.size()), name.data());
  RequestDock();
}

void XEmbedTrayWindow::Hide() { Undock(); }

void XEmbedTrayWindow::Undock() {
  if (!shown_) return;
  shown_ = false;
  embedded_ = false;
  tipTimer_.stop();
  // Destroying the window takes it out of the tray; the host forgets it.
  xcb_free_gc(connection_, gc_);
  xcb_destroy_window(connection_, window_);
  window_ = 0;
  gc_ = 0;
  scaled_ = QImage();
  scaledStale_ = true;
  xcb_flush(connection_);
}

void XEmbedTrayWindow::RequestDock() {
  // Should the host go away, the window comes back to the root window and
  // hides itself (see the reparent below).
  const xcb_window_t manager = SelectionOwner(connection_, selection_);
  if (manager == 0) {
    xcb_flush(connection_);
    return;  // docked when a tray host announces itself
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = manager;
  message.type = opcode_;
  message.data.data32[0] = XCB_CURRENT_TIME;
  message.data.data32[1] = kRequestDock;
  message.data.data32[2] = window_;
  xcb_send_event(connection_, 0, manager, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
}

void XEmbedTrayWindow::SetPicture(const QImage& picture, Qt::TransformationMode mode) {
  picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
  mode_ = mode;
  scaledStale_ = true;
  Draw();
}

void XEmbedTrayWindow::SetToolTip(const QString& tip) {
  tip_ = tip;
  if (tip_.isEmpty()) tipTimer_.stop();
}

// The requests are sent before the event loop next waits: Qt flushes the
// connection only when it draws or asks something itself, which a program
// whose tray icon is all that changes never does.
void XEmbedTrayWindow::Draw() {
  if (!embedded_ || width_ <= 0 || height_ <= 0) return;
  xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
  FlushBeforeWaiting();
  if (picture_.isNull()) return;
  // The picture is square and fills the smaller side, centred.
  const int side = std::min(width_, height_);
  if (scaledStale_) {
    const QSize size = picture_.size().scaled(side, side, Qt::KeepAspectRatio);
    if (size == picture_.size()) {
      scaled_ = picture_;
    } else if (mode_ == Qt::FastTransformation) {
      ScaleNearest(picture_, size, scaled_);
    } else {
      scaled_ = picture_.scaled(size, Qt::IgnoreAspectRatio, mode_);
    }
    scaledStale_ = false;
  }
  const int left = (width_ - scaled_.width()) / 2;
  const int top = (height_ - scaled_.height()) / 2;
  // Each run of opaque pixels of a row is one image request: the pixels
  // beside it keep the tray's background.
  for (int y = 0; y < scaled_.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scaled_.constScanLine(y));
    for (int x = 0; x < scaled_.width();) {
      if (qAlpha(row[x]) < 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < scaled_.width() && qAlpha(row[x]) >= 128) ++x;
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(x - start), 1,
                    std::int16_t(left + start), std::int16_t(top + y), 0, depth_, std::uint32_t((x - start) * 4),
                    reinterpret_cast<const std::uint8_t*>(row + start));
    }
  }
}

void XEmbedTrayWindow::FlushBeforeWaiting() {
  // Without an event loop to tell when it waits, the drawing goes at once.
  if (!flushesWhenWaiting_) {
    xcb_flush(connection_);
    return;
  }
  flushDue_ = true;
}

void XEmbedTrayWindow::Pressed(std::uint8_t button, xcb_timestamp_t time) {
  tipTimer_.stop();
  QToolTip::hideText();
  switch (button) {
    case 1: {
      // A second press soon after the first is the double click; a third
      // starts over.
      const bool twice = !lastLeftWasDouble_ && lastLeftPress_ != 0 &&
                         time - lastLeftPress_ <= xcb_timestamp_t(std::max(DoubleClickTime, 0));
      lastLeftPress_ = time;
      lastLeftWasDouble_ = twice;
      sink_(twice ? TrayNotification::LeftDoubleClick : TrayNotification::LeftDown);
      break;
    }
    case 2: sink_(TrayNotification::MiddleDown); break;
    case 3: sink_(TrayNotification::RightDown); break;
    default: break;  // the wheel
  }
}

void XEmbedTrayWindow::Released(std::uint8_t button) {
  switch (button) {
    case 1: sink_(TrayNotification::LeftUp); break;
    case 2: sink_(TrayNotification::MiddleUp); break;
    case 3: sink_(TrayNotification::RightUp); break;
    default: break;
  }
}

bool XEmbedTrayWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7F) {
    case XCB_CLIENT_MESSAGE: {
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
      // A tray host took the selection: it has no icons yet, ours included.
      if (shown_ && client->window == root_ && client->type == manager_atom_ && client->data.data32[1] == selection_) {
        embedded_ = false;
        RequestDock();
      }
      return false;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (!shown_ || reparent->window != window_ || reparent->event != window_) return false;
      embedded_ = reparent->parent != root_;
      // A tray host that ends hands its icons back to the root window; the
      // icon waits, unseen, for the next one.
      if (!embedded_) xcb_unmap_window(connection_, window_);
      xcb_flush(connection_);
      return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (!shown_ || configure->window != window_) return false;
      if (configure->width != width_ || configure->height != height_) {
        width_ = configure->width;
        height_ = configure->height;
        scaledStale_ = true;
      }
      return true;
    }
    case XCB_EXPOSE: {
      const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
      if (!shown_ || expose->window != window_) return false;
      if (expose->count == 0) Draw();
      return true;
    }
    case XCB_BUTTON_PRESS: {
      const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
      if (!shown_ || press->event != window_) return false;
      Pressed(press->detail, press->time);
      return true;
    }
    case XCB_BUTTON_RELEASE: {
      const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
      if (!shown_ || release->event != window_) return false;
      Released(release->detail);
      return true;
    }
    case XCB_MOTION_NOTIFY: {
      const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
      if (!shown_ || motion->event != window_) return false;
      pointer_ = QPoint(motion->root_x, motion->root_y);
      if (!tip_.isEmpty() && !QToolTip::isVisible()) tipTimer_.start();
      sink_(TrayNotification::MouseMove);
      return true;
    }
    case XCB_LEAVE_NOTIFY: {
      const auto* leave = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
      if (!shown_ || leave->event != window_) return false;
      tipTimer_.stop();
      QToolTip::hideText();
      return true;
    }
    default: return false;
  }
}

}  // namespace kesto
