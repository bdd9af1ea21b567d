#pragma once
// Every key of the settings file with its default text, in one table that the
// start-up, the settings dialog and the shutdown all use.
#include <string_view>

namespace kesto::settings {

inline constexpr std::string_view kSection = "Kestomon";

struct Key {
  std::string_view name;
  std::string_view defaultText;
};

inline constexpr Key MailHost{"MailHost", ""};
inline constexpr Key MailUser{"MailUser", ""};
inline constexpr Key MailPass{"MailPass", ""};  // stored scrambled
inline constexpr Key MailPort{"MailPort", "110"};
// "0" plain, "1" STLS on the plain port, "2" TLS from the start (port 995);
// missing: STLS when the server offers it, else plain, as before the choice.
inline constexpr Key MailTLS{"MailTLS", ""};
inline constexpr Key MailCheckTime{"MailCheckTime", "10"};        // minutes
inline constexpr Key Skin{"Skin", "skin\\default\\default.xml"};  // relative to the program's folder
inline constexpr Key NetworkDevice{"NetworkDevice", "-1"};        // -1: choose at start-up
// The watched interface by its name, beside its position above, which stays
// for the files and programs that know only that. Empty: the position counts.
inline constexpr Key NetworkDeviceName{"NetworkDeviceName", ""};
inline constexpr Key RefreshInterval{"RefreshInterval", "2000"};  // ms
inline constexpr Key SNTPServer{"SNTPServer", "ntp.nict.jp"};
inline constexpr Key FormX{"FormX", "100"};
inline constexpr Key FormY{"FormY", "100"};
inline constexpr Key TrayInfo{"TrayInfo", "0"};
// The sensor the tray number shows when TrayInfo is 11, by the name a skin
// would give it ("temp", "cpu2", "disk_used:/home").
inline constexpr Key TraySource{"TraySource", ""};
inline constexpr Key DefragValue{"DefragValue", "8"};  // MB
inline constexpr Key NumColor{"NumColor", "clBlue"};
inline constexpr Key TransParency{"TransParency", "0"};  // percent
inline constexpr Key Snap{"Snap", "0"};
inline constexpr Key HKWindow{"HKWindow", ""};
inline constexpr Key HKDefrag{"HKDefrag", ""};
inline constexpr Key HKTCP{"HKTCP", ""};
inline constexpr Key HKTime{"HKTime", ""};
inline constexpr Key AlwaysOnTop{"AlwaysOnTop", "1"};  // only "0" turns it off
inline constexpr Key AutoSetTime{"AutoSetTime", "0"};
inline constexpr Key ChkAutoMem{"ChkAutoMem", "0"};
inline constexpr Key ChkAutoCPU{"ChkAutoCPU", "0"};
inline constexpr Key ChkAutoTime{"ChkAutoTime", "0"};
inline constexpr Key AutoMem{"AutoMem", "10"};    // MB
inline constexpr Key AutoCPU{"AutoCPU", "80"};    // percent
inline constexpr Key AutoTime{"AutoTime", "30"};  // minutes
// The interface's language: "auto" (KESTOMON_LANG, then the locale),
// "English" or "Japanese"; read at start (text/ui_language.h).
inline constexpr Key Language{"Language", "auto"};
// The skins whose command lines run without asking (settings/trusted_skins.h).
inline constexpr Key TrustedSkins{"TrustedSkins", ""};

}  // namespace kesto::settings
