// The main window's side of the two network clients: the time command's
// question and answer boxes, and the mail count.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

#include <optional>

#include "core/clock_difference.h"
#include "core/main_form.h"
#include "net/date_time.h"
#include "net/host_port.h"
#include "net/wall_clock.h"

namespace kesto {
namespace {

// A date-time in the user's short date form and a full time of day.
std::string FormatDateTime(double dateTime) {
  const TimeFields f = DecodeDateTime(dateTime);
  const QLocale locale = QLocale::system();
  const QString date = locale.toString(QDate(f.year, f.month, f.day), QLocale::ShortFormat);
  const QString time = QTime(f.hour, f.minute, f.second).toString("HH:mm:ss");
  return (date + " " + time).toStdString();
}

constexpr double kSecondsPerDay = 86400.0;

// One of the time command's texts in the interface's language.
QString Text(const char* source) { return QCoreApplication::translate("kesto::TimeAndMail", source); }

std::string CannotSetTime() {
  return Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Cannot set the clock")).toStdString();
}

// The instant the clock should show: UTC now corrected by the clock error,
// never a local time, which the summer-time change can make ambiguous.
double ClockTarget(WallClock& clock, double clockError) {
  return EncodeDateTime(clock.UtcNow()) + clockError / kSecondsPerDay;
}

}  // namespace

// The server is written as HOST, HOST:PORT or [IPv6]:PORT, as on the
// command line; without a port it is NTP's own.
void TMainForm::StartTimeQuery(const std::string& server) {
  const std::optional<HostPort> split = SplitHostPort(server);
  if (!split) {
    SntpCliDisconnected();
    if (env_.messageBoxes != nullptr)
      env_.messageBoxes->Show(Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "The NTP server's address is not valid: %1"))
                                  .arg(QString::fromStdString(server))
                                  .toStdString(),
                              "Error", MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  sntpCli_->SetHost(split->host);
  sntpCli_->SetPort(split->port.empty() ? "123" : split->port);
  sntpCli_->GetNtp();
}

void TMainForm::SntpCliDisconnected() { menu_.NTime->setEnabled(true); }

void TMainForm::SntpCliGetNtp(double clockError) {
  // A clock the system keeps right itself is left to it: setting it by hand
  // would fight the time service, which refuses a change meanwhile anyway.
  // The user still sees how far it is from the server.
  const bool systemKeepsTime = env_.systemClock->SyncState().SystemKeepsTime();
  if (State.AutoSetTime) {
    if (systemKeepsTime) return;
    // Corrected silently; a refusal is still worth a word.
    const ClockSetResult result = env_.systemClock->SetUtcTime(ClockTarget(*env_.wallClock, clockError), clockError);
    if (!result.ok && env_.messageBoxes != nullptr)
      env_.messageBoxes->Show(CannotSetTime() + "\r\n" + result.error, "Error", MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  if (env_.messageBoxes == nullptr) return;
  const double now = env_.wallClock->LocalNow();
  const std::string times = Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Server time: %1"))
                                .arg(QString::fromStdString(FormatDateTime(now + clockError / kSecondsPerDay)))
                                .toStdString() +
                            "\r\n" +
                            Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Local time: %1"))
                                .arg(QString::fromStdString(FormatDateTime(now)))
                                .toStdString() +
                            "\r\n" + ClockDifferenceText(clockError);
  const std::string caption = Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Set the Clock")).toStdString();
  if (systemKeepsTime) {
    env_.messageBoxes->Show(
        Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "The system sets the clock itself")).toStdString() + "\r\n\r\n" +
            times,
        caption, MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  const std::string question =
      times + "\r\n\r\n" + Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Set the clock?")).toStdString();
  if (env_.messageBoxes->Show(question, caption, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok) return;
  // The moment of the answer counts, not the moment the box opened.
  const ClockSetResult result = env_.systemClock->SetUtcTime(ClockTarget(*env_.wallClock, clockError), clockError);
  if (result.ok)
    env_.messageBoxes->Show(Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "The clock was set")).toStdString(),
                            Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Done")).toStdString(), MsgButtons::Ok,
                            MsgIcon::Information);
  else
    env_.messageBoxes->Show(CannotSetTime() + "\r\n" + result.error, "Error", MsgButtons::Ok, MsgIcon::Warning);
}

void TMainForm::SntpCliError() {
  if (env_.messageBoxes != nullptr)
    env_.messageBoxes->Show(Text(QT_TRANSLATE_NOOP("kesto::TimeAndMail", "Cannot connect to the server")).toStdString(),
                            "Error", MsgButtons::Ok, MsgIcon::Warning);
}

void TMainForm::MailChkGetMail(std::int32_t count) { State.MailCount = count; }

void TMainForm::MailChkError() { State.MailCount = -1; }

bool TMainForm::SkinShowsMail() const {
  for (const TMeterImage* meter : Widgets.Meters)
    if (meter->Tag == dsMail) return true;
  return false;
}

void TMainForm::SetMailCheckTime(int seconds) { mailChk_->SetCheckTime(seconds); }

void TMainForm::CheckMail() { mailChk_->CheckMail(); }

void TMainForm::MailPasswordChanged() {
  const MailPassword& stored = *mailPassword_;
  if (!stored.Known() || stored.Password() == State.MailPass) return;
  State.MailPass = stored.Password();
  mailChk_->SetPass(State.MailPass);
  // Polling was left off while the password was missing (see MailReady).
  if (MailReady()) {
    SetMailCheckTime(State.MailInterval);
    CheckMail();
  }
}

void TMainForm::ApplyTransparency() {
  transForm_.SetTransparencyAndApply(static_cast<std::uint8_t>(State.TransParency));
}

}  // namespace kesto
