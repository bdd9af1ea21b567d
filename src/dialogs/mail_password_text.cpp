#include "dialogs/mail_password_text.h"

namespace kesto {
namespace {

// "The password is kept in the desktop's keyring, not in the settings file."
constexpr const char* kInKeyring = "パスワードはデスクトップのキーリングに保存し、設定ファイルには書きません。";
// "The password is kept in the settings file, scrambled. That is not encryption."
constexpr const char* kInFile = "パスワードは設定ファイルにスクランブルして保存します。暗号化ではありません。";

}  // namespace

MailPasswordText DescribeMailPasswordPlace(PasswordPlace place, KeyringBackend backend, const std::string& problem) {
  switch (place) {
    case PasswordPlace::Asking:
      // "Where kept: asking the keyring..."
      return {QString::fromUtf8("保存先: キーリングに問い合わせ中…"),
              // "Waiting for the keyring's answer. A locked keyring asks for its password."
              QString::fromUtf8("キーリングの応答を待っています。ロックされたキーリングはパスワードを求めます。")};
    case PasswordPlace::Keyring:
      // "Where kept: keyring (KWallet)" or "(Secret Service)"
      return {QString::fromUtf8(backend == KeyringBackend::KWallet ? "保存先: キーリング (KWallet)"
                                                                   : "保存先: キーリング (Secret Service)"),
              QString::fromUtf8(kInKeyring)};
    case PasswordPlace::SettingsFile:
      // "Where kept: settings file (no keyring)"
      return {QString::fromUtf8("保存先: 設定ファイル (キーリングなし)"),
              // "No keyring service was found on the desktop."
              QString::fromUtf8("デスクトップにキーリングのサービスがありません。\n") + QString::fromUtf8(kInFile)};
    case PasswordPlace::KeyringRefused: break;
  }
  // "Where kept: settings file (the keyring refused)"
  return {QString::fromUtf8("保存先: 設定ファイル (キーリング拒否)"),
          // "The keyring could not keep the password: <its words>"
          QString::fromUtf8("キーリングに保存できません: ") + QString::fromStdString(problem) + "\n" +
              QString::fromUtf8(kInFile)};
}

}  // namespace kesto
