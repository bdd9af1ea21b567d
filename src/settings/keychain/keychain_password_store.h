#pragma once
// The mail password in the desktop's keyring through QtKeychain, on the
// session bus of the process (QtKeychain knows no other). Before each
// operation the bus is asked which keyring is there; without one the
// operation answers NoService at once, and QtKeychain is not started, so a
// machine without a keyring never waits for it.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "settings/password_store.h"

namespace kesto {

class KeychainPasswordStore final : public PasswordStore {
 public:
  // `service` and `key` name the entry ("Kestomon", "MailPass").
  KeychainPasswordStore(QString service, QString key);
  ~KeychainPasswordStore() override;

  void Read(Reply reply) override;
  void Write(const std::string& password, Reply reply) override;
  void Remove(Reply reply) override;
  KeyringBackend Backend() const override { return backend_; }

 private:
  enum class Operation { Read, Write, Remove };
  void Start(Operation operation, const std::string& password, Reply reply);
  void FindBackend(std::function<void(KeyringBackend)> then);
  void RunJob(Operation operation, const std::string& password, Reply reply);

  QString service_;
  QString key_;
  KeyringBackend backend_ = KeyringBackend::None;
  // The context of every pending answer: none arrives once the store is gone.
  std::unique_ptr<QObject> context_;
};

// The program's own entry in the desktop's keyring.
std::unique_ptr<PasswordStore> MakeKeyringPasswordStore();

}  // namespace kesto
