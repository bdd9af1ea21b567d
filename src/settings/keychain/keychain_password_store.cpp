#include "settings/keychain/keychain_password_store.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include "settings/keychain/keyring_backend.h"

namespace kesto {
namespace {

// The bus daemon answers at once; a bus that does not is as good as none.
constexpr int kBusQueryTimeoutMs = 5000;

// True when the process has a session bus to ask. Without an address and
// without the user's standard socket, D-Bus would try to launch a bus of its
// own, which is never what a gadget wants.
bool HasSessionBus() {
  if (!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty()) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime + "/bus").exists();
}

QDBusPendingCall AskBus(const char* method) {
  const QDBusMessage message = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                              "org.freedesktop.DBus", QString::fromLatin1(method));
  return QDBusConnection::sessionBus().asyncCall(message, kBusQueryTimeoutMs);
}

// Calls `then` with the names the bus lists in answer to `method` (none when it fails).
void ListBusNames(const char* method, QObject* context, std::function<void(QStringList)> then) {
  auto* watcher = new QDBusPendingCallWatcher(AskBus(method), context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                   [then = std::move(then)](QDBusPendingCallWatcher* call) {
                     call->deleteLater();
                     const QDBusPendingReply<QStringList> reply = *call;
                     then(reply.isError() ? QStringList{} : reply.value());
                   });
}

PasswordStore::Answer AnswerOf(QKeychain::Job& job, bool isRead, bool isRemove) {
  using Outcome = PasswordStore::Outcome;
  switch (job.error()) {
    case QKeychain::NoError: {
      PasswordStore::Answer answer{Outcome::Done, {}, {}};
      if (isRead) answer.password = static_cast<QKeychain::ReadPasswordJob&>(job).textData().toStdString();
      return answer;
    }
    // Removing what is not there leaves the keyring as asked.
    case QKeychain::EntryNotFound: return {isRemove ? Outcome::Done : Outcome::NotFound, {}, {}};
    case QKeychain::NoBackendAvailable: return {Outcome::NoService, {}, job.errorString().toStdString()};
    default: return {Outcome::Failed, {}, job.errorString().toStdString()};
  }
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(QString service, QString key)
    : service_(std::move(service)), key_(std::move(key)), context_(std::make_unique<QObject>()) {}

KeychainPasswordStore::~KeychainPasswordStore() = default;

void KeychainPasswordStore::Read(Reply reply) { Start(Operation::Read, {}, std::move(reply)); }

void KeychainPasswordStore::Write(const std::string& password, Reply reply) {
  Start(Operation::Write, password, std::move(reply));
}

void KeychainPasswordStore::Remove(Reply reply) { Start(Operation::Remove, {}, std::move(reply)); }

void KeychainPasswordStore::Start(Operation operation, const std::string& password, Reply reply) {
  FindBackend([this, operation, password, reply = std::move(reply)](KeyringBackend backend) {
    backend_ = backend;
    if (backend == KeyringBackend::None) {
      reply({Outcome::NoService, {}, "no keyring service on the session bus"});
      return;
    }
    RunJob(operation, password, reply);
  });
}

void KeychainPasswordStore::FindBackend(std::function<void(KeyringBackend)> then) {
  if (!HasSessionBus() || !QDBusConnection::sessionBus().isConnected()) {
    QTimer::singleShot(0, context_.get(), [then = std::move(then)] { then(KeyringBackend::None); });
    return;
  }
  QObject* context = context_.get();
  ListBusNames("ListNames", context, [context, then = std::move(then)](const QStringList& owned) {
    const KeyringDesktop desktop = KeyringDesktopFromEnvironment();
    const KeyringBackend running = ChooseKeyringBackend(desktop, owned, {});
    if (running != KeyringBackend::None) {
      then(running);
      return;
    }
    ListBusNames("ListActivatableNames", context, [desktop, owned, then](const QStringList& activatable) {
      then(ChooseKeyringBackend(desktop, owned, activatable));
    });
  });
}

void KeychainPasswordStore::RunJob(Operation operation, const std::string& password, Reply reply) {
  // The job deletes itself once it has answered; should the store go first,
  // the answer goes nowhere.
  QKeychain::Job* job = nullptr;
  switch (operation) {
    case Operation::Read: job = new QKeychain::ReadPasswordJob(service_); break;
    case Operation::Write: {
      auto* write = new QKeychain::WritePasswordJob(service_);
      write->setTextData(QString::fromStdString(password));
      job = write;
      break;
    }
    case Operation::Remove: job = new QKeychain::DeletePasswordJob(service_); break;
  }
  job->setKey(key_);
  job->setAutoDelete(true);
  // Never a plain-text copy of QtKeychain's own: where no keyring is, the
  // caller keeps the password in the settings file, scrambled.
  job->setInsecureFallback(false);
  QObject::connect(job, &QKeychain::Job::finished, context_.get(),
                   [operation, reply = std::move(reply)](QKeychain::Job* done) {
                     reply(AnswerOf(*done, operation == Operation::Read, operation == Operation::Remove));
                   });
  job->start();
}

std::unique_ptr<PasswordStore> MakeKeyringPasswordStore() {
  return std::make_unique<KeychainPasswordStore>("Kestomon", "MailPass");
}

}  // namespace kesto
