// A skin's command line starts only with the user's consent: a downloaded
// skin may cover the window with an invisible button, so a click alone says
// nothing about what the user wants to run. The consent is given for one
// click, or for one skin file as long as its bytes stay the same.
#include "core/main_form.h"
#include "dialogs/command_consent_form.h"
#include "settings/settings_file.h"
#include "settings/trusted_skins.h"

namespace kesto {
namespace {

std::vector<TrustedSkin> StoredTrustedSkins(const std::string& settingsPath) {
  return ParseTrustedSkins(SettingsFile(settingsPath).Read(settings::TrustedSkins));
}

}  // namespace

bool TMainForm::MayStartSkinCommand(const std::string& commandLine) {
  const TrustedSkin skin{SkinInfo.SkinPath, skinHash_};
  // The file must still hold what was loaded: an edit the watcher has not
  // reloaded yet is a skin nobody has been asked about.
  const bool unchanged = !skinHash_.empty() && SkinFileHash(skin.path) == skinHash_;
  if (unchanged && IsTrustedSkin(StoredTrustedSkins(env_.settingsPath), skin)) return true;

  TCommandConsentForm form(commandLine, skin.path, this);
  RunDialog(form);
  const CommandConsent choice = form.Choice();
  if (choice == CommandConsent::Always && !skin.hash.empty()) {
    // Written at once, so the answer outlives a crash of the window.
    try {
      SettingsFile file(env_.settingsPath);
      std::vector<TrustedSkin> skins = ParseTrustedSkins(file.Read(settings::TrustedSkins));
      AddTrustedSkin(skins, skin);
      file.Write(settings::TrustedSkins, FormatTrustedSkins(skins));
      file.Close();
    } catch (const std::exception& error) {
      ShowException(error);  // the command still runs this once
    }
  }
  return choice != CommandConsent::Cancel;
}

}  // namespace kesto
