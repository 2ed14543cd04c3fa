#pragma once

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSShellServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKAppLibraryLogger.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace icontest {

// An installed application of a simulated device, named `name`, without a bundle folder unless given.
inline ApplicationProfile applicationProfile(const std::string& bundleIdentifier, const std::string& name,
                                             WKApplicationType type = WKApplicationType::User,
                                             const std::string& bundlePath = "") {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = static_cast<int>(type);
    profile.infoDictionary = Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", name}};
    // The info dictionary of a bundle written for the test, as the device profile reads it.
    const Value bundleInfo =
        bundlePath.empty()
            ? Value()
            : PropertyList::readFile(FileManager::join(bundlePath, "Info.plist"), StoredFileKind::Other).value;
    if (bundleInfo.isDictionary()) {
        for (const auto& [key, value] : bundleInfo.dictionaryValue()) {
            profile.infoDictionary.set(key, value);
        }
    }
    profile.bundlePath = bundlePath;
    profile.behavior.launchTime = 0.5;
    return profile;
}

// A download that reports the steps a second apart.
inline PlaceholderProfile downloadProfile(const std::string& bundleIdentifier, std::vector<double> steps) {
    PlaceholderProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.infoDictionary =
        Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", bundleIdentifier}};
    profile.progressSteps = std::move(steps);
    profile.stepInterval = 1;
    return profile;
}

// Makes a device with these applications and downloads the current one; the
// application library (with the shell's information records) and the
// registry follow it.
// What the placeholder controller shares with its placeholders, for one test.
inline KSApplicationPlaceholder::Environment placeholderEnvironment() {
    return std::make_shared<const KSApplicationPlaceholderEnvironment>(
        SystemNotificationCenter::sharedInstance(), WKAppLibraryLogger::sharedInstance());
}

inline void useDevice(std::vector<ApplicationProfile> applications,
                      std::vector<PlaceholderProfile> placeholders = {}) {
    DeviceProfile profile;
    profile.applications = std::move(applications);
    profile.placeholders = std::move(placeholders);
    SimulatedDevice::sharedInstance()->setProfile(std::move(profile));
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
}

inline std::shared_ptr<KSApplication> registeredApplication(const std::string& bundleIdentifier) {
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        bundleIdentifier);
}

// A bundle folder in the test's home with `info` as its info dictionary and
// each table (name -> strings) in English.
inline std::string writeBundle(const std::string& name, const Value& info,
                               const std::map<std::string, Value>& tables = {}) {
    const std::string path = FileManager::join(TestEnvironment::home(), "Bundles/" + name);
    const std::string strings = FileManager::join(path, "en.lproj");
    FileManager::createDirectory(strings);
    PropertyList::writeFile(info, FileManager::join(path, "Info.plist"), PropertyList::Format::XML);
    for (const auto& [table, entries] : tables) {
        PropertyList::writeFile(entries, FileManager::join(strings, table + ".strings"),
                                PropertyList::Format::XML);
    }
    return path;
}

} // namespace icontest
