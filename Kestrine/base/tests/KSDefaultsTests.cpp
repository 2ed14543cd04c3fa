/*
 * Checks the typed getters and setters over preference domains, both those of other components and
 * the local boot defaults. Each test goes in through one side and looks from the other: values are
 * stored by raw key and read by getter, or written by setter and read after a fresh start. The
 * objects are reached through the current shell services, and KSTestStartAfresh stands between
 * writing and reading wherever a value must have been stored lastingly. Other tests cover sharing
 * between threads, stale caches and change notices.
 */
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "testsupport/KSTestAfresh.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// The overloads bring each getter's return type to a Value, so that one table can compare them
// all.
Value toValue(bool value) {
    return value;
}
Value toValue(std::uint64_t value) {
    return value;
}
Value toValue(const Value& value) {
    return value;
}
// An absent optional becomes a null Value, which stays distinct from an empty string or, in the
// overload below, an empty list.
Value toValue(const std::optional<std::string>& value) {
    return value ? Value(*value) : Value();
}
Value toValue(const std::optional<std::vector<std::string>>& strings) {
    return strings ? Value(Value::Array(strings->begin(), strings->end())) : Value();
}

// Looked up again on each call rather than kept, so a read after KSTestStartAfresh goes through
// the services current at that time.
std::shared_ptr<KSExternalDefaults> external() {
    return KSShellServices::current().base().externalDefaults();
}

// Makes a lambda that captures nothing and looks up the domain object each time it runs, so the
// same entry can be read before and after the store.
#define KS_READ(domain, getter) [] { return toValue(external()->domain()->getter()); }

// One row ties a getter to the domain and key it must read, so a misspelt name in either place
// shows up as a failed read.
struct OutsidePreference {
    std::function<Value()> read;
    const char* domain;
    const char* key;
    Value defaultValue; // null: read as nothing
    Value stored;       // what the owning component might store, read back as it is
};

TEST(KSDefaultsTests, EveryOutsidePreferenceReadsItsDefaultThenWhatItsDomainStoresUnderItsKey) {
    // Owns the characters that the rows point to through c_str(), so it must live as long as the
    // table.
    const std::string global(UserDefaults::kGlobalDomain);
    // In each row the stored value differs from the default. keyboardPlaysSounds, for one,
    // defaults to true and stores false, so a getter that ignored the store would fail the second
    // check.
    const OutsidePreference preferences[] = {
        {KS_READ(globalDefaults, locale), global.c_str(), "OrvaneLocale", nullptr, "fr_FR"},
        {KS_READ(globalDefaults, languages), global.c_str(), "OrvaneLanguages", nullptr,
         Value::array({"fr", "en"})},
        {KS_READ(globalDefaults, keyboards), global.c_str(), "OrvaneKeyboards", nullptr,
         Value::array({"fr_FR@hw"})},
        {KS_READ(carrierDefaults, customerServicePhoneNumber), "com.orvane.carrier",
         "CustomerServicePhoneNumber", nullptr, "611"},
        {KS_READ(carrierDefaults, shouldHideAllVoicemailUI), "com.orvane.carrier", "ShouldHideAllVoicemailUI",
         false, true},
        {KS_READ(carrierDefaults, disabledApplicationIDs), "com.orvane.carrier", "DisabledApplications",
         nullptr, Value::array({"com.orvane.vidlink"})},
        {KS_READ(carrierDefaults, carrierName), "com.orvane.carrier", "CarrierName", nullptr, "Skylark"},
        {KS_READ(carrierDefaults, showClass0SMSFromField), "com.orvane.carrier", "ShowClass0SMSFromField",
         false, true},
        {KS_READ(carrierDefaults, homeCountryCode), "com.orvane.carrier", "HomeCountryCode", nullptr, "fr"},
        {KS_READ(carrierDefaults, ussdFilterStrings), "com.orvane.carrier", "USSDFilterPatterns", nullptr,
         Value::array({"^Balance.*"})},
        {KS_READ(carrierDefaults, ussdFilterSometimesStrings), "com.orvane.carrier",
         "USSDFilterSometimesPatterns", nullptr, Value::array({"^Promo.*"})},
        {KS_READ(carrierDefaults, canReinitiateActivation), "com.orvane.carrier",
         "UserCanReinitiateActivation", false, true},
        {KS_READ(operatorDefaults, statusBarImageDictionaries), "com.orvane.operator", "StatusBarImages",
         nullptr, Value::array({Value{{"CarrierName", "Skylark"}}})},
        {KS_READ(viewkitDefaults, fakeForegroundTransitionForBackgroundFetch), "com.orvane.Viewkit",
         "TKFakeForegroundTransitionForBackgroundFetch", true, false},
        {KS_READ(duoloDefaults, duoloWhitelistedApps), "com.orvane.Duolo", "DuoloWhitelistedApps", nullptr,
         Value::array({"com.orvane.maps"})},
        {KS_READ(demoDefaults, shouldLockIconsInStoreDemoMode), "com.orvane.demo-settings", "LockIcons",
         false, true},
        {KS_READ(setupDefaults, isDeviceSetup), "com.orvane.mauvelgreetel", "SetupDone", false, true},
        {KS_READ(setupDefaults, setupState), "com.orvane.mauvelgreetel", "SetupState", nullptr, "Finished"},
        {KS_READ(settingsDefaults, isBadgedForSoftwareUpdate), "com.orvane.Preferences",
         "kBadgedForSoftwareUpdateKey", false, true},
        {KS_READ(smsDefaults, unreadConversationCount), "com.orvane.messages", "UnreadConversationCount", 0,
         3},
        {KS_READ(smsDefaults, isComposingNewMessage), "com.orvane.messages", "ComposingNewMessage", false,
         true},
        {KS_READ(smsDefaults, suspendedGroupId), "com.orvane.messages", "SuspendedGroupIdentifier", nullptr,
         "g-1"},
        {KS_READ(phoneDefaults, hideMyPhoneNumber), "com.orvane.mobilephone", "HideMyNumber", false, true},
        {KS_READ(networkDefaults, wifiEnabled), "com.orvane.preferences.network", "wifi-network", false,
         true},
        {KS_READ(soundDefaults, keyboardPlaysSounds), "com.orvane.preferences.sounds", "keyboard", true,
         false},
    };
    for (const OutsidePreference& preference : preferences) {
        SCOPED_TRACE(preference.key);
        // The default has to be read before anything is stored under the key. For
        // unreadConversationCount this gives 0 first, then 3 after the store.
        EXPECT_EQ(preference.read(), preference.defaultValue);
        // Stores by domain and key, not through a setter, as the owning component would. The
        // getter must then see it at once, so it may not hold on to its first answer.
        UserDefaults::forDomain(preference.domain)->setObjectForKey(preference.stored, preference.key);
        EXPECT_EQ(preference.read(), preference.stored);
    }
}

TEST(KSDefaultsTests, WrittenOutsidePreferencesSurviveARestart) {
    external()->setupDefaults()->setDeviceSetup(true);
    external()->phoneDefaults()->setHideMyPhoneNumber(true);
    external()->networkDefaults()->setWifiEnabled(true);
    // Sounds are on by default, so only false can show that the write was kept.
    external()->soundDefaults()->setKeyboardPlaysSounds(false);
    external()->globalDefaults()->setLocale("de_DE");
    external()->globalDefaults()->setLanguages(std::vector<std::string>{"de", "en"});
    external()->globalDefaults()->setKeyboards(std::vector<std::string>{"de_DE@hw"});
    KSShellServices::current().base().localDefaults()->bootDefaults()->setLastSystemBuildVersion("14A345");

    // From here on the reads can succeed only if the setters' values outlived the objects that
    // wrote them.
    KSTestStartAfresh();
    EXPECT_TRUE(external()->setupDefaults()->isDeviceSetup());
    EXPECT_TRUE(external()->phoneDefaults()->hideMyPhoneNumber());
    EXPECT_TRUE(external()->networkDefaults()->wifiEnabled());
    EXPECT_FALSE(external()->soundDefaults()->keyboardPlaysSounds());
    EXPECT_EQ(external()->globalDefaults()->locale(), "de_DE");
    EXPECT_EQ(external()->globalDefaults()->languages(), (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(external()->globalDefaults()->keyboards(), std::vector<std::string>{"de_DE@hw"});
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->bootDefaults()->lastSystemBuildVersion(), "14A345");

    // Setting nothing removes the stored list, so the getter answers absent rather than an empty
    // list.
    external()->globalDefaults()->setLanguages(std::nullopt);
    EXPECT_EQ(external()->globalDefaults()->languages(), std::nullopt);
}

TEST(KSDefaultsTests, EachObjectIsMadeOnceAndKept) {
    // These compare pointers: asking twice must give one shared object, not two equal ones.
    EXPECT_EQ(KSShellServices::current().base().localDefaults(), KSShellServices::current().base().localDefaults());
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->bootDefaults(),
              KSShellServices::current().base().localDefaults()->bootDefaults());

    // Two threads asking at once for a domain not made yet get the same one.
    std::shared_ptr<KSExternalCarrierDefaults> seen[2];
    // Each thread writes its own element, and both are joined before the reads, so the test adds
    // no race of its own to the one it provokes.
    std::thread first([&] { seen[0] = external()->carrierDefaults(); });
    std::thread second([&] { seen[1] = external()->carrierDefaults(); });
    first.join();
    second.join();
    // Needed because two null pointers would also pass the equality check.
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], external()->carrierDefaults());
}

TEST(KSDefaultsTests, TheFormattedPhoneNumberIsRemovedFromTheCurrentHostOnly) {
    auto currentHost = UserDefaults::anyApplication(UserDefaults::Host::Current);
    auto anyHost = UserDefaults::anyApplication(UserDefaults::Host::Any);

    // Absent: nothing to do, nothing logged.
    external()->globalDefaults()->removeFormattedPhoneNumberFromGlobalPreferences();
    EXPECT_TRUE(TestEnvironment::logs().records().empty());

    // The same key goes into both hosts with different numbers, so the checks can tell which of
    // them was removed.
    currentHost->setObjectForKey("+1 (555) 010-0199", "KSFormattedPhoneNumber");
    anyHost->setObjectForKey("+1 (555) 010-0100", "KSFormattedPhoneNumber");
    external()->globalDefaults()->removeFormattedPhoneNumberFromGlobalPreferences();
    // Reading after a fresh start shows that the removal itself was stored and not merely seen in
    // memory.
    KSTestStartAfresh();
    EXPECT_TRUE(UserDefaults::anyApplication(UserDefaults::Host::Current)
                    ->objectForKey("KSFormattedPhoneNumber")
                    .isNull());
    EXPECT_EQ(UserDefaults::anyApplication(UserDefaults::Host::Any)->stringForKey("KSFormattedPhoneNumber"),
              "+1 (555) 010-0100");
}

TEST(KSDefaultsTests, FlushingTheCachesShowsWhatAnotherProcessWrote) {
    // This read is part of the setup: it lets the absent value be cached before the file changes.
    EXPECT_EQ(external()->globalDefaults()->languages(), std::nullopt);
    std::string path = FileManager::join(FileManager::preferencesDirectory(),
                                         std::string(UserDefaults::kGlobalDomain) + ".plist");
    // Writes the domain's file directly, past UserDefaults, as another process would. The result
    // converts to true on failure, hence ASSERT_FALSE.
    ASSERT_FALSE(PropertyList::writeFile(Value{{"OrvaneLanguages", Value::array({"ja"})}}, path,
                                         PropertyList::Format::Binary));
    // The old answer is expected here: the new file stays unseen until the caches are flushed.
    EXPECT_EQ(external()->globalDefaults()->languages(), std::nullopt);
    external()->globalDefaults()->flushExternalCaches();
    EXPECT_EQ(external()->globalDefaults()->languages(), std::vector<std::string>{"ja"});
}

TEST(KSDefaultsTests, EveryBadgeWriteSynchronizesAndNotifiesTheSettingsApplication) {
    int notices = 0;
    // The handler is delivered on the main queue, so the count is complete only after the run loop
    // has gone idle.
    SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(KSExternalSettingsDefaults::kBadgedForSoftwareUpdateChangedNotification),
        DispatchQueue::main(), [&](int) { ++notices; });
    auto settings = external()->settingsDefaults();
    settings->setBadgedForSoftwareUpdate(true);
    // Writing the same value again must still send a notice, which makes two in all.
    settings->setBadgedForSoftwareUpdate(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(settings->isBadgedForSoftwareUpdate());

    KSTestStartAfresh();
    // Goes through the current services again instead of `settings`, which was obtained before the
    // fresh start.
    EXPECT_TRUE(
        KSShellServices::current().base().externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
}

} // namespace
