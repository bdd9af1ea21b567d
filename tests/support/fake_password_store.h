#pragma once
// A keyring for tests of what the program does with its answers: one entry,
// a switch for "no keyring service at all", a refusal to script, and a hold
// that keeps the answers back until the test releases them. Each answer
// takes effect (and is logged) when it is given, as a real keyring's write
// is done only when it says so.
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/password_store.h"

namespace kesto::test {

struct FakeKeyring {
  bool service = true;               // false: no keyring answers
  std::optional<std::string> entry;  // the stored password
  std::string refusal;               // not empty: every operation fails with it
  bool hold = false;                 // answers wait for Release()
  std::vector<std::string> log;      // "read", "write <password>", "remove", as answered
  std::vector<std::function<void()>> held;

  // Gives the answers held back so far, in order.
  void Release() {
    auto answers = std::move(held);
    held.clear();
    for (auto& answer : answers) answer();
  }
};

class FakePasswordStore final : public PasswordStore {
 public:
  explicit FakePasswordStore(std::shared_ptr<FakeKeyring> keyring) : keyring_(std::move(keyring)) {}

  void Read(Reply reply) override {
    Answer(std::move(reply), [](FakeKeyring& k) {
      k.log.push_back("read");
      if (k.entry) return PasswordStore::Answer{Outcome::Done, *k.entry, {}};
      return PasswordStore::Answer{Outcome::NotFound, {}, {}};
    });
  }
  void Write(const std::string& password, Reply reply) override {
    Answer(std::move(reply), [password](FakeKeyring& k) {
      k.log.push_back("write " + password);
      k.entry = password;
      return PasswordStore::Answer{Outcome::Done, {}, {}};
    });
  }
  void Remove(Reply reply) override {
    Answer(std::move(reply), [](FakeKeyring& k) {
      k.log.push_back("remove");
      k.entry.reset();
      return PasswordStore::Answer{Outcome::Done, {}, {}};
    });
  }
  KeyringBackend Backend() const override { return backend_; }

 private:
  void Answer(Reply reply, std::function<PasswordStore::Answer(FakeKeyring&)> operation) {
    auto give = [this, reply = std::move(reply), operation = std::move(operation)] {
      FakeKeyring& k = *keyring_;
      backend_ = k.service ? KeyringBackend::SecretService : KeyringBackend::None;
      if (!k.service) return reply({Outcome::NoService, {}, "no keyring"});
      if (!k.refusal.empty()) return reply({Outcome::Failed, {}, k.refusal});
      reply(operation(k));
    };
    if (keyring_->hold) {
      // Dropped with the store, like the answers of a real one.
      keyring_->held.push_back([alive = std::weak_ptr<bool>(alive_), give] {
        if (!alive.expired()) give();
      });
      return;
    }
    QTimer::singleShot(0, &context_, give);
  }

  std::shared_ptr<FakeKeyring> keyring_;
  KeyringBackend backend_ = KeyringBackend::None;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QObject context_;
};

}  // namespace kesto::test
