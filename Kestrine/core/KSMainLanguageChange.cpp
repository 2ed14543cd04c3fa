/*
 * Restarts or ends the shell when the preferred languages no longer match those stored at start.
 * The notification handlers run off the main thread and only queue a block on the main queue,
 * where the setup test and the comparison take place. The stored languages and the relaunch mark
 * share one registry object used on the main thread alone, so it has no lock. The boot languages
 * must be set before the first queued check runs, since any real list differs from the initial
 * empty one.
 */
#include "core/KSMainLanguageChange.h"

#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "update/KSSetupManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Locale.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/Value.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <cstdlib>

namespace {

// The observations live as long as the notification centre, which the test
// harness drops with this state.
struct LanguageChangeState {
    // The order counts in the comparison: going from {en, fr} to {fr, en} is a change.
    std::vector<std::string> bootPreferredLanguages;
    bool relaunchingForLanguageChange = false;
};

LanguageChangeState& languageChangeState() {
    return *SharedInstance<LanguageChangeState>::get([] { return std::make_shared<LanguageChangeState>(); });
}

Value languagesValue(const std::vector<std::string>& languages) {
    Value::Array array;
    for (const std::string& language : languages) {
        array.emplace_back(language);
    }
    return Value(std::move(array));
}

// While setup runs on a device that has been locked and is unlocked now, the
// setup application resets the language itself and says so with the
// reset-ready notification, which does the relaunch.
bool setupDefersLanguageChange() {
    if (!KSShellServices::current().update().setupManager()->isInSetupMode()) {
        return false;
    }
    std::shared_ptr<KSLockScreenManager> lockScreenManager =
        KSShellServices::current().lock().lockScreenManagerIfExists();
    // Without a manager, on a device never locked, or while it is locked, the answer is false and
    // the change is handled at once.
    return lockScreenManager && lockScreenManager->hasUIEverBeenLocked() && !lockScreenManager->isUILocked();
}

} // namespace

void KSObserveLanguageChangeNotifications() {
    KS_ASSERT_MAIN_THREAD();
    // The handlers run where the system delivers its notifications, off the main thread.
    const std::shared_ptr<DispatchQueue>& notificationQueue = DispatchQueue::global();
    std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    center->registerDispatch(std::string(KSLanguageChangedNotification), notificationQueue,
                             [](int) { handleLanguageChangeNotification(); });
    center->registerDispatch(std::string(KSLanguageResetReadyNotification), notificationQueue,
                             [](int) { handleLanguageResetReady(); });
}

const std::vector<std::string>& bootPreferredLanguages() {
    KS_ASSERT_MAIN_THREAD();
    return languageChangeState().bootPreferredLanguages;
}

void setBootPreferredLanguages(std::vector<std::string> languages) {
    KS_ASSERT_MAIN_THREAD();
    languageChangeState().bootPreferredLanguages = std::move(languages);
}

bool relaunchingForLanguageChange() {
    KS_ASSERT_MAIN_THREAD();
    return languageChangeState().relaunchingForLanguageChange;
}

void handleLanguageChangeNotification() {
    DispatchQueue::main()->async([] {
        // Asked when the block runs, not when the notification came, so the setup and lock states
        // are current and are read on the main thread.
        if (!setupDefersLanguageChange()) {
            relaunchIfPreferredLanguagesChanged();
        }
    });
}

void handleLanguageResetReady() {
    // There is no setup test here: the deferred case waits for this very notification, and testing
    // again could leave the new language unapplied.
    DispatchQueue::main()->async([] { relaunchIfPreferredLanguagesChanged(); });
}

void relaunchIfPreferredLanguagesChanged() {
    KS_ASSERT_MAIN_THREAD();
    LanguageChangeState& state = languageChangeState();
    // Several checks can be queued before a restart takes hold; the later ones end here instead of
    // asking for another.
    if (state.relaunchingForLanguageChange) {
        return;
    }
    const std::vector<std::string> languages = Locale::preferredLanguages();
    // An empty list would differ from the boot list and cause a relaunch with no known language.
    // The mark stays false, so a later notification is checked afresh.
    if (languages.empty()) {
        KSLogCommon().error("Unknown language: [Locale preferredLanguages] is nil.");
        return;
    }
    if (languages == state.bootPreferredLanguages) {
        KSLogCommon().error(
            "Got a language change notification but we're not doing anything! Boot languages: "
            "%{public}@, new preferred languages: %{public}@",
            languagesValue(state.bootPreferredLanguages), languagesValue(languages));
        return;
    }
    // Set before languageChanged is called, so a check that runs from here on returns early.
    state.relaunchingForLanguageChange = true;
    KSLogCommon().log("Preferred languages have changed from '%{public}@' to '%{public}@'. Relaunching.",
                      languagesValue(state.bootPreferredLanguages), languagesValue(languages));
    if (std::shared_ptr<Kestrine> application = KSApp()) {
        application->languageChanged();
    } else {
        std::exit(EXIT_SUCCESS);
    }
}
