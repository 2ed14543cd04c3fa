#pragma once

#include <string>
#include <string_view>
#include <vector>

// The shell relaunches when the system's preferred languages change, so that
// every string it shows is in the new language. These are the process-wide
// values and callbacks of the program's entry behind that; the values live in
// a registry singleton, so each test starts without them. Main thread unless
// noted.

// Posted system-wide when the preferred languages change, and by the setup
// application when its language reset is ready.
inline constexpr std::string_view KSLanguageChangedNotification = "com.orvane.language.changed";
inline constexpr std::string_view KSLanguageResetReadyNotification =
    "com.orvane.mauvelgreetel.LanguageResetReady";

// Observes the two notifications for the life of the process.
void KSObserveLanguageChangeNotifications();

// The preferred languages as read at process start (empty until then).
const std::vector<std::string>& bootPreferredLanguages();
void setBootPreferredLanguages(std::vector<std::string> languages);
// Set once a change has been accepted; later notifications are then ignored.
bool relaunchingForLanguageChange();

// The notification callbacks: any thread; each only queues its work on the
// main queue. A language change is ignored while setup mode runs on a device
// that has been locked and is unlocked now (the setup application changes the
// language itself); the reset-ready notification always checks.
void handleLanguageChangeNotification();
void handleLanguageResetReady();

// Relaunches the shell when the preferred languages differ from the boot
// languages: ends the process (status 0) when the application object does
// not exist yet, else asks it to restart for the new language.
void relaunchIfPreferredLanguagesChanged();
