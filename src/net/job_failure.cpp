/*
 * Turns a failure record into one translated sentence for the user. A table holds, for each job
 * and cause, one message saying what happened and one saying what to do. RowFor picks the exact
 * row or else the job's Failed row, Detail tidies the system's or server's words, and
 * FailureSentence fills the markers and joins the two halves. Two helpers map Windows Sockets
 * error numbers from the lookup and connect steps onto causes.
 */
#include "net/job_failure.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include "net/socket_errors.h"

namespace kesto {
namespace {

// Must equal the context given to every QT_TRANSLATE_NOOP below, or translate() would find none of
// the extracted strings.
constexpr const char* kContext = "kesto::JobFailure";

// One row per failure the user can meet. `what` says what happened: %1 is the
// subject (the server), %2 the detail in the system's or server's own words
// (for NoAnswer, the seconds waited). `advice` says what to do.
struct SentenceRow {
  // Together with cause, the key a failure is looked up by.
  FailedJob job;
  FailureCause cause;
  // Untranslated source text; translation happens only when the sentence is built.
  const char* what;
  const char* advice;
};

// Within a job, the order of rows does not matter for an exact match. The job's Failed row serves
// any cause without a row of its own, so a new cause needs no row to get a sentence.
constexpr SentenceRow kRows[] = {
    // The mail check.
    {FailedJob::MailCheck, FailureCause::HostNotFound,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Cannot find the mail server \"%1\": %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the server name in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::LookupFailed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Cannot look up the mail server \"%1\": %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the network connection; the check is tried again later.")},
    {FailedJob::MailCheck, FailureCause::ConnectionRefused,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The mail server %1 refused the connection: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the server name and the port in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::CannotConnect,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Cannot connect to the mail server %1: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure",
                       "Check the network connection, and the server name and port in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::NoAnswer,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The mail server %1 did not answer within %2 s."),
     QT_TRANSLATE_NOOP("kesto::JobFailure",
                       "Check the network connection, and the port and security in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::ConnectionLost,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The mail server %1 closed the connection: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure",
                       "If this keeps happening, check the port and security in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::LoginRefused,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The mail server %1 refused the login: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the user name and password in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::CertificateRejected,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The certificate of the mail server %1 is not accepted: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure",
                       "Check the server name in Settings → Mail; a server with a certificate of its own "
                       "needs that certificate among the system's trusted ones.")},
    {FailedJob::MailCheck, FailureCause::SecureConnectionFailed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "No secure connection to the mail server %1: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the security and the port in Settings → Mail.")},
    {FailedJob::MailCheck, FailureCause::ServerError,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The mail server %1 gave an answer that cannot be used: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check that the server and port in Settings → Mail are for POP3.")},
    {FailedJob::MailCheck, FailureCause::Failed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The mail check of %1 failed: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the settings in Settings → Mail.")},

    // Asking the time server.
    {FailedJob::TimeQuery, FailureCause::BadAddress,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The time server \"%1\" is not a server address."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Write it as HOST or HOST:PORT in Settings → Clock.")},
    {FailedJob::TimeQuery, FailureCause::HostNotFound,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Cannot find the time server \"%1\": %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the server name in Settings → Clock.")},
    {FailedJob::TimeQuery, FailureCause::LookupFailed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Cannot look up the time server \"%1\": %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the network connection and try again.")},
    {FailedJob::TimeQuery, FailureCause::ConnectionRefused,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The time server %1 refused the query: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the server and its port in Settings → Clock.")},
    {FailedJob::TimeQuery, FailureCause::CannotConnect,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Cannot reach the time server %1: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the network connection and the server in Settings → Clock.")},
    {FailedJob::TimeQuery, FailureCause::NoAnswer,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The time server %1 did not answer within %2 s."),
     QT_TRANSLATE_NOOP("kesto::JobFailure",
                       "Check the network connection and the server in Settings → Clock; a firewall may "
                       "block NTP (UDP port 123).")},
    {FailedJob::TimeQuery, FailureCause::Failed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Asking the time server %1 failed: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check the network connection and the server in Settings → Clock.")},

    // Setting the clock.
    {FailedJob::ClockSet, FailureCause::PermissionDenied,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The clock was not set: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure",
                       "Setting the clock needs the administrator's permission; turn on the system's "
                       "network time instead, or ask the administrator.")},
    {FailedJob::ClockSet, FailureCause::Failed, QT_TRANSLATE_NOOP("kesto::JobFailure", "The clock was not set: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Try again; if it keeps failing, set the clock in the system settings.")},

    // The memory optimiser.
    {FailedJob::Optimiser, FailureCause::Failed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The memory optimiser could not claim any memory: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Close some programs, or choose a smaller amount in Settings → Memory.")},

    // The TCP connection list.
    {FailedJob::TcpList, FailureCause::Failed,
     QT_TRANSLATE_NOOP("kesto::JobFailure", "The list of TCP connections cannot be read: %2."),
     QT_TRANSLATE_NOOP("kesto::JobFailure", "Check that /proc is mounted and readable by this user.")},
};

// For example, a TimeQuery failure with cause LoginRefused has no row of its own, so it gets
// "Asking the time server %1 failed: %2.".
const SentenceRow& RowFor(FailedJob job, FailureCause cause) {
  // Set to the job's Failed row when the loop passes it, and returned only if no exact row turns
  // up.
  const SentenceRow* fallback = nullptr;
  for (const SentenceRow& row : kRows) {
    if (row.job != job) continue;
    if (row.cause == cause) return row;
    if (row.cause == FailureCause::Failed) fallback = &row;
  }
  return *fallback;  // every job has a Failed row
}

// Without a translation, QCoreApplication::translate returns the source text itself, so the
// English rows serve as the default.
QString Translated(const char* text) { return QCoreApplication::translate(kContext, text); }

// The words of a system or a server, without the full stop or line end that
// the sentence adds itself.
QString Detail(const std::string& detail) {
  // For example "Authentication failed.\r\n-ERR more" becomes "Authentication failed"; text left
  // empty after trimming becomes "no reason given".
  QString text = QString::fromStdString(detail);
  // A server's reply is one line; anything it sent past that is not shown.
  if (const qsizetype end = text.indexOf(QRegularExpression("[\\r\\n]")); end >= 0) text.truncate(end);
  // Blanks are trimmed before the full stops are stripped, so "done. " ends as "done"; every
  // trailing stop goes, so "timed out..." ends as "timed out".
  text = text.trimmed();
  while (text.endsWith('.')) text.chop(1);
  return text.isEmpty() ? Translated(QT_TRANSLATE_NOOP("kesto::JobFailure", "no reason given")) : text;
}

}  // namespace

std::string FailureSentence(const JobFailure& failure) {
  const SentenceRow& row = RowFor(failure.job, failure.cause);
  // For a NoAnswer row, %2 takes the seconds waited. A NoAnswer failure that falls back to the
  // job's Failed row shows the detail text instead, because the check is made on the row.
  const QString detail =
      row.cause == FailureCause::NoAnswer ? QString::number(failure.seconds) : Detail(failure.detail);
  // The two-argument arg replaces both markers in one pass, so a % sign inside the server name or
  // the detail is never taken for a marker.
  QString what = Translated(row.what);
  // Rows without a subject leave %1 out; QString::arg fills the lowest marker first.
  what =
      what.contains(QLatin1String("%1")) ? what.arg(QString::fromStdString(failure.subject), detail) : what.arg(detail);
  // The joining pattern is translatable too, so a language can order or separate the two halves
  // its own way. For a lookup failure of host x it reads: Cannot find the mail server "x":
  // <reason>. Check the server name in Settings → Mail.
  return Translated(QT_TRANSLATE_NOOP("kesto::JobFailure", "%1 %2")).arg(what, Translated(row.advice)).toStdString();
}

// Both a name that does not exist and a name with no address are reported as host not found; every
// other number means the lookup itself went wrong.
FailureCause LookupFailureCause(int socketError) {
  return socketError == wsa::kHostNotFound || socketError == wsa::kNoData ? FailureCause::HostNotFound
                                                                          : FailureCause::LookupFailed;
}

// Only a refusal gets its own cause; every other connect error becomes CannotConnect.
FailureCause ConnectFailureCause(int socketError) {
  return socketError == wsa::kConnectionRefused ? FailureCause::ConnectionRefused : FailureCause::CannotConnect;
}

}  // namespace kesto
