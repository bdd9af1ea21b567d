// The main window's side of the two network clients: the time command's
// question and answer boxes, and the mail count.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

#include <cstdio>
#include <optional>

#include "core/clock_difference.h"
#include "core/main_form.h"
#include "net/date_time.h"
#include "net/host_port.h"
#include "net/job_failure.h"
#include "net/wall_clock.h"
#include "skinning/plain_text.h"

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

// The instant the clock should show: UTC now corrected by the clock error,
// never a local time, which the summer-time change can make ambiguous.
double ClockTarget(WallClock& clock, double clockError) {
  return EncodeDateTime(clock.UtcNow()) + clockError / kSecondsPerDay;
}

// The clock setter's refusal as the user reads it.
std::string ClockSetFailure(const ClockSetResult& result) {
  return FailureSentence({FailedJob::ClockSet,
                          result.notPermitted ? FailureCause::PermissionDenied : FailureCause::Failed,
                          {},
                          result.error,
                          0});
}

}  // namespace

// The server is written as HOST, HOST:PORT or [IPv6]:PORT, as on the
// command line; without a port it is NTP's own.
void TMainForm::StartTimeQuery(const std::string& server) {
  const std::optional<HostPort> split = SplitHostPort(server);
  if (!split) {
    SntpCliDisconnected();
    if (env_.messageBoxes != nullptr)
      env_.messageBoxes->Show(FailureSentence({FailedJob::TimeQuery, FailureCause::BadAddress, server, {}, 0}), "Error",
                              MsgButtons::Ok, MsgIcon::Warning);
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
      env_.messageBoxes->Show(ClockSetFailure(result), "Error", MsgButtons::Ok, MsgIcon::Warning);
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
    env_.messageBoxes->Show(ClockSetFailure(result), "Error", MsgButtons::Ok, MsgIcon::Warning);
}

void TMainForm::SntpCliError() {
  if (env_.messageBoxes == nullptr) return;
  const std::optional<JobFailure>& failure = sntpCli_->LastFailure();
  const JobFailure told =
      failure ? *failure : JobFailure{FailedJob::TimeQuery, FailureCause::Failed, sntpCli_->Host(), {}, 0};
  env_.messageBoxes->Show(FailureSentence(told), "Error", MsgButtons::Ok, MsgIcon::Warning);
}

void TMainForm::MailChkGetMail(std::int32_t count) { State.MailCount = count; }

void TMainForm::MailChkError() { State.MailCount = -1; }

void TMainForm::MailChkEnded() {
  const std::optional<JobFailure>& failure = mailChk_->LastFailure();
  if (!failure) {
    failures_.Worked(kMailPart);
    if (mailProblem_.empty()) return;
    mailProblem_.clear();
    ShowMailProblem();
    return;
  }
  // Checks repeat every few minutes: the same failure again is no news, and
  // is not translated again either.
  const std::string sentence = FailureSentence(*failure);
  if (!failures_.IsNews(kMailPart, sentence)) return;
  mailProblem_ = sentence;
  ShowMailProblem();
  std::fprintf(stderr, "kestomon: %s\n", sentence.c_str());
  if (env_.messageBoxes != nullptr) env_.messageBoxes->Notify(sentence, "Kestomon", MsgIcon::Warning);
}

void TMainForm::ShowMailProblem() {
  const QString tip = mailProblem_.empty() ? QString() : PlainToolTip(mailProblem_);
  for (TMeterImage* meter : Widgets.Meters)
    if (meter->Tag == dsMail) meter->setToolTip(tip);
}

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
