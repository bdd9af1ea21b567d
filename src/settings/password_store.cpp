/*
 * A store for machines without a keyring, whose every operation replies NoService with a fixed
 * message.
 */
#include "settings/password_store.h"

#include <QObject>
#include <QTimer>

namespace kesto {
namespace {

class NoPasswordStore final : public PasswordStore {
 public:
  void Read(Reply reply) override { Answer(std::move(reply)); }
  void Write(const std::string&, Reply reply) override { Answer(std::move(reply)); }
  void Remove(Reply reply) override { Answer(std::move(reply)); }
  KeyringBackend Backend() const override { return KeyringBackend::None; }

 private:
  // Later, as a keyring would; never after the store is gone.
  void Answer(Reply reply) {
    // A zero delay defers the reply to the event loop, and with context_ as receiver, a store
    // destroyed before then drops it.
    QTimer::singleShot(0, &context_, [reply = std::move(reply)] {
      reply({Outcome::NoService, {}, "no keyring on this machine"});
    });
  }
  QObject context_;
};

}  // namespace

std::unique_ptr<PasswordStore> MakeNoPasswordStore() { return std::make_unique<NoPasswordStore>(); }

}  // namespace kesto
