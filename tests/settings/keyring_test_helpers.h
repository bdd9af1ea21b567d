#pragma once
// Waiting for a real keyring's answers, and a settings dialog on a given
// mail password, for the tests that run against gnome-keyring or its absence.
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "dialogs/null_set_form_host.h"
#include "settings/mail_password.h"
#include "settings/password_store.h"

namespace kesto::test {

// Long enough for a loaded machine; a keyring answers in milliseconds.
constexpr int kKeyringPatienceMs = 20000;

// Runs the event loop until `done` holds (false when it never did).
inline bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < kKeyringPatienceMs) QTest::qWait(10);
  return done();
}

// One operation of `store`, and its answer.
inline PasswordStore::Answer Await(const std::function<void(PasswordStore::Reply)>& operation) {
  std::optional<PasswordStore::Answer> answer;
  operation([&](const PasswordStore::Answer& given) { answer = given; });
  if (!WaitUntil([&] { return answer.has_value(); })) {
    ADD_FAILURE() << "the keyring never answered";
    return {};
  }
  return *answer;
}

// The settings dialog's host with the program's mail password, and nothing else.
class MailPasswordHost : public NullSetFormHost {
 public:
  MailPasswordHost(std::string settingsPath, MailPassword& password)
      : NullSetFormHost(std::move(settingsPath)), password_(password) {}
  MailPassword& StoredMailPassword() override { return password_; }

 private:
  MailPassword& password_;
};

}  // namespace kesto::test
