/*
 * Wipes preferences, stored web data and network state in steps that nest on one progress stack.
 * The full reset runs the network reset as its first step, then empties folders through
 * KSResetClearDirectory, which splits its step again. What must outlive the wipe is read into
 * local variables before the preferences folder is emptied and written back after the shipped
 * global preferences are restored, so the order of the steps matters. A file that can't be moved,
 * deleted or written is logged without ending the run.
 */
#include "update/KSResetSettings.h"

#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalGlobalDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "statusbar/KSWiFiManager.h"
#include "update/KSResetProgressStack.h"
#include "update/KSSoftwareUpdateController.h"
#include "wallpaper/KSWallpaperController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace {

constexpr std::string_view kWiFiPreferencesFile = "com.orvane.wifi.plist";
constexpr std::string_view kNetworkServiceProxyResetNotification = "com.orvane.networkserviceproxy.reset";
constexpr std::string_view kTidingsKeptFile = "ClearedSections.plist";
constexpr std::string_view kGlobalPreferencesResource = "Kestrine/GlobalPreferences.plist";

// Preference files of the network that go with a network reset, under the home folder.
constexpr std::array<std::string_view, 3> kNetworkPreferenceFiles = {
    "Library/Preferences/com.orvane.network.eapclient.tls.TrustExceptions.plist",
    "Library/Preferences/com.orvane.network.eapclient.eapfast.plist",
    "Library/Preferences/com.orvane.ids.deviceproperties.plist",
};

// What a reset of all settings keeps of the preferences folder.
const std::vector<std::string>& preferencesKeptByReset() {
    static const std::vector<std::string> kept = {
        "com.orvane.mobilephone.speeddial.plist",
        "SystemConfiguration",
        "com.orvane.accountsettings.plist",
        "com.orvane.preferences.volume-limit.plist",
        "com.orvane.cloudnotificationd.plist",
        "com.orvane.cloudnotificationd.launchd.plist",
        "com.orvane.airsync.state.plist",
        "com.orvane.airsync.agent.plist",
        "com.orvane.mauvelgreetel.plist",
        "com.orvane.apsd.plist",
        "com.orvane.mauvelgreetel.notbackedup.plist",
    };
    return kept;
}

// The all-settings reset's steps as designed weigh 1.1 in all; they are
// scaled to 1, so that the bar ends full and never runs past its end.
constexpr std::array<float, 11> kAllSettingsStepWeights = {0.15F, 0.1F, 0.1F,  0.05F, 0.15F, 0.15F,
                                                           0.05F, 0.05F, 0.1F, 0.15F, 0.05F};
// Gives a step's share of the full reset: the first is 0.15 / 1.1, about 0.136, so the half of it
// spent on the Wi-Fi configuration is about 0.068 of the bar. The index isn't checked and must
// stay below 11. A new step needs a weight in the table, which changes the other shares.
float allSettingsStep(std::size_t index) {
    static const float total = std::accumulate(kAllSettingsStepWeights.begin(), kAllSettingsStepWeights.end(), 0.0F);
    return kAllSettingsStepWeights[index] / total;
}

// Runs `work` as a step of `fraction` of the step around it.
template <class Work> void step(KSResetProgressStack& stack, float fraction, Work work) {
    // The closing report comes after pop, when the base is already the end of this step, so work
    // that reports nothing still moves the bar by its full fraction.
    stack.push(fraction);
    work();
    stack.pop();
    stack.report(0);
}

// Main-thread objects are reached from the worker through the main queue.
void onMain(const std::function<void()>& work) {
    // Waiting on the main queue from the main thread itself would deadlock, so the work then runs
    // in place. Either way it has finished on return, which lets callers capture locals by
    // reference.
    if (DispatchQueue::isMainThread()) {
        work();
    } else {
        DispatchQueue::main()->sync(work);
    }
}

std::string homePath(std::string_view relative) {
    return FileManager::join(FileManager::homeDirectory(), std::string(relative));
}

void resetWiFiAndNetworkConfiguration(KSResetProgressStack& stack) {
    KSLogCommon().error("Resetting the network configuration.");
    stack.report(0.5F);
    KSLogCommon().error("Resetting %s...", kWiFiPreferencesFile);
    onMain([] { KSShellServices::current().statusBar().wiFiManager()->resetSettings(); });
    if (const auto error = FileManager::removeItem(
            FileManager::join(FileManager::preferencesDirectory(), std::string(kWiFiPreferencesFile)))) {
        KSLogCommon().error("WiFi: Couldn't reset %s: %{public}s", kWiFiPreferencesFile, *error);
    }
    stack.report(1.0F);
}

void restoreDefaultWallpapers() {
    onMain([] {
        // The device reboots once the reset ends; until then the wallpaper shown stays.
        KSShellServices::current()
            .wallpaper().wallpaperController()
            ->wallpaperConfigurationManager()
            ->restoreDefaultWallpaperForAllVariantsAndNotify(false);
    });
}

void synchronizePreferences() {
    UserDefaults::anyApplication()->synchronize();
}

// The system-wide preferences start again from those the program ships.
void restoreGlobalPreferences(KSExternalGlobalDefaults& global) {
    global.flushExternalCaches();
    const std::optional<std::string> resources = ResourceDirectory::path();
    // No resource folder and an unreadable file both leave this empty; the function then returns
    // without writing the global preferences file.
    const auto shipped =
        resources
            ? FileManager::readFile(FileManager::join(*resources, std::string(kGlobalPreferencesResource)),
                                    StoredFileKind::Resource)
            : std::nullopt;
    if (!shipped) {
        KSLogCommon().error("Not restoring the global preferences: %s is missing", kGlobalPreferencesResource);
        return;
    }
    const std::string path =
        FileManager::join(FileManager::preferencesDirectory(), std::string(UserDefaults::kGlobalDomain) + ".plist");
    if (const auto error = FileManager::writeAtomically(path, *shipped)) {
        KSLogCommon().error("Could not restore the global preferences: %{public}s", *error);
        return;
    }
    // The file was replaced underneath the defaults object, which must read it again before the
    // caller sets the locale, languages and keyboards on top; otherwise values from before the
    // reset could come back.
    UserDefaults::anyApplication()->reloadFromDisk();
}

} // namespace

// Uses up the whole of the step it is called in, since 0.4 and 0.6 add up to 1. Each call here
// therefore has a step of its own: a second one in the same step would push the reported value
// past that step's end.
void KSResetClearDirectory(const std::string& folder, const std::vector<std::string>& keep,
                           KSResetProgressStack& stack) {
    // Listed once, before any move, so the first pass does not visit the .old names it makes.
    const auto entries = FileManager::contentsOfDirectory(folder);
    std::vector<std::string> moved;
    stack.push(0.4F);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string& name = entries[index].name;
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
            const std::string path = FileManager::join(folder, name);
            const std::string aside = path + ".old";
            if (const auto error = FileManager::moveItem(path, aside)) {
                KSLogCommon().error("Could not move %{public}@ aside: %{public}@", path, *error);
            } else {
                // Only what was really moved is deleted in the second pass; an entry that could
                // not be moved stays under its own name.
                moved.push_back(aside);
            }
        }
        // Kept entries count too: the third of four reports 0.75, which is 0.3 of the folder's
        // step. An empty folder skips the loop, so nothing is divided by zero.
        stack.report(static_cast<float>(index + 1) / static_cast<float>(entries.size()));
    }
    stack.pop();
    stack.push(0.6F);
    for (std::size_t index = 0; index < moved.size(); ++index) {
        if (const auto error = FileManager::removeItem(moved[index])) {
            KSLogCommon().error("Could not delete %{public}@: %{public}@", moved[index], *error);
        }
        stack.report(static_cast<float>(index + 1) / static_cast<float>(moved.size()));
    }
    stack.pop();
    // With nothing moved the second loop reports nothing; this call still brings the value to the
    // end of both passes.
    stack.report(0);
}

void KSResetNetworkSettings(KSResetProgressStack& stack) {
    // The four fractions add up to 1. Steps with empty bodies still advance the value through the
    // closing report: it stands at 0.5 after this one, then at 0.6 and 0.9.
    step(stack, 0.5F, [&] { resetWiFiAndNetworkConfiguration(stack); });
    // The stored hotspot and ad-hoc certificate passwords, and the DHCP
    // leases: the simulated device keeps neither.
    step(stack, 0.1F, [] {});
    step(stack, 0.3F, [] {});
    step(stack, 0.1F, [&] {
        for (const auto relative : kNetworkPreferenceFiles) {
            if (const auto error = FileManager::removeItem(homePath(relative))) {
                KSLogCommon().error("Could not remove %{public}@: %{public}@", std::string(relative), *error);
            }
        }
        stack.report(0.2F);
        stack.report(0.2F);
        // Each switch is waited for, so the call that turns Wi-Fi off has returned before the one
        // that turns it on is made.
        onMain([] { KSShellServices::current().statusBar().wiFiManager()->setWiFiEnabled(false); });
        stack.report(0.2F);
        onMain([] { KSShellServices::current().statusBar().wiFiManager()->setWiFiEnabled(true); });
        stack.report(0.2F);
        stack.report(0.1F);
        stack.report(0.1F);
        SystemNotificationCenter::sharedInstance()->post(kNetworkServiceProxyResetNotification);
        stack.report(0.1F);
    });
}

void KSResetAllSettings(KSResetProgressStack& stack) {
    // The preference groups are made on the main thread; their values may be
    // read and written from here.
    std::shared_ptr<KSHardwareDefaults> hardware;
    std::shared_ptr<KSExternalGlobalDefaults> global;
    onMain([&] {
        hardware = KSShellServices::current().base().localDefaults()->hardwareDefaults();
        global = KSShellServices::current().base().externalDefaults()->globalDefaults();
    });
    // Read now because the preferences folder is emptied further down; the end of this function
    // writes it back.
    const bool hadSeenCaseLatchCover = hardware->hasSeenACaseLatchCoverOnce();
    std::optional<std::string> locale;
    std::optional<std::vector<std::string>> languages;
    std::optional<std::vector<std::string>> keyboards;

    step(stack, allSettingsStep(0), [&] { KSResetNetworkSettings(stack); });
    // Must run before the next step empties the preferences folder. A value that is absent stays
    // an empty optional and is not written back later, which leaves it to the shipped preferences.
    step(stack, allSettingsStep(1), [&] {
        locale = global->locale();
        languages = global->languages();
        keyboards = global->keyboards();
        onMain([] {
            KSShellServices::current().update().softwareUpdateController()->prepareMigrationForSettingsReset();
        });
    });
    step(stack, allSettingsStep(2), [&] {
        const std::string folder = FileManager::preferencesDirectory();
        const auto& kept = preferencesKeptByReset();
        std::vector<std::string> removedDomains;
        for (const auto& entry : FileManager::contentsOfDirectory(folder)) {
            // The suffix is six characters long, so com.example.app.plist gives the domain
            // com.example.app. A file named just .plist is passed over, as its domain would be
            // empty.
            const bool isPlist = entry.name.size() > 6 && entry.name.ends_with(".plist");
            if (isPlist && std::find(kept.begin(), kept.end(), entry.name) == kept.end()) {
                removedDomains.push_back(entry.name.substr(0, entry.name.size() - 6));
            }
        }
        KSResetClearDirectory(folder, kept, stack);
        // The domains read their files again, now gone: what the process
        // holds of them goes too.
        for (const auto& domain : removedDomains) {
            if (UserDefaults::isValidDomainName(domain)) {
                UserDefaults::forDomain(domain)->reloadFromDisk();
            }
        }
    });
    step(stack, allSettingsStep(3), restoreDefaultWallpapers);
    step(stack, allSettingsStep(4), [&] { KSResetClearDirectory(homePath("Library/Cookies"), {}, stack); });
    step(stack, allSettingsStep(5), [&] { KSResetClearDirectory(homePath("Library/WebKit/Databases"), {}, stack); });
    // Every application's location authorization: the simulated location
    // service keeps none.
    step(stack, allSettingsStep(6), [] {});
    step(stack, allSettingsStep(7), [&] {
        KSResetClearDirectory(homePath("Library/Tidings"), {std::string(kTidingsKeptFile)}, stack);
    });
    // The synced accounts kept by a connected computer's channel: none here.
    step(stack, allSettingsStep(8), [] {});
    step(stack, allSettingsStep(9), [&] {
        // The shipped file replaces the global preferences as a whole, so the three saved values
        // have to be set after it, and the second synchronize has to follow them.
        restoreGlobalPreferences(*global);
        synchronizePreferences();
        if (locale) {
            global->setLocale(locale);
        }
        if (languages) {
            global->setLanguages(languages);
        }
        if (keyboards) {
            global->setKeyboards(keyboards);
        }
        synchronizePreferences();
        // Closes the migration prepared in the second step, now that the preferences have been
        // rebuilt.
        onMain([] {
            KSShellServices::current().update().softwareUpdateController()->completeMigrationForSettingsReset();
        });
    });
    // Enrolled fingers: the simulated sensor keeps none.
    step(stack, allSettingsStep(10), [] {});
    if (hadSeenCaseLatchCover) {
        hardware->setHasSeenACaseLatchCoverOnce(true);
    }
}
