#pragma once
// Where a secret is kept outside the settings file: the desktop's keyring.
// The mail password is its one entry. Every operation is asynchronous, since
// a keyring may take its time (a locked one asks the user to unlock it), and
// answers exactly once, from the event loop, never before the call returns.
#include <functional>
#include <memory>
#include <string>

namespace kesto {

// The keyring service the operations reach.
enum class KeyringBackend {
  None,           // no keyring answers on the session bus
  SecretService,  // org.freedesktop.secrets (GNOME Keyring, KeePassXC, KWallet's own)
  KWallet,        // KDE's wallet daemon, which a KDE session prefers
};

class PasswordStore {
 public:
  enum class Outcome {
    Done,       // read, written or removed
    NotFound,   // the keyring answers but holds no entry (a read)
    NoService,  // no keyring answers: the caller keeps the secret elsewhere
    Failed,     // the keyring answers but refused (locked, access denied, ...)
  };
  struct Answer {
    Outcome outcome = Outcome::Failed;
    std::string password;  // what a read found
    std::string problem;   // the keyring's own words when it failed
  };
  using Reply = std::function<void(const Answer& answer)>;

  virtual ~PasswordStore() = default;

  virtual void Read(Reply reply) = 0;
  virtual void Write(const std::string& password, Reply reply) = 0;
  // An entry that is not there counts as removed.
  virtual void Remove(Reply reply) = 0;
  // The keyring the last operation found (None before the first answer).
  virtual KeyringBackend Backend() const = 0;
};

// A machine without any keyring: every operation answers NoService.
std::unique_ptr<PasswordStore> MakeNoPasswordStore();

}  // namespace kesto
