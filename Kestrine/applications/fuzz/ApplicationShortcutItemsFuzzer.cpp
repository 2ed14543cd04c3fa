// Reads any bytes as an application's info dictionary, as the shell reads an
// installed bundle's, for its shortcut items: a property list that is a
// dictionary is the whole info dictionary, any other is its
// "TKApplicationShortcutItems". Whatever the bundle holds, the application
// is installed, and its shortcut items are the dictionaries among those it
// declares, in order, and nothing else.

#include "applications/KSApplicationInfo.h"

#include "foundation/PropertyList.h"
#include "harness/FuzzInput.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr const char* kShortcutItemsKey = "TKApplicationShortcutItems";
constexpr const char* kBundleIdentifier = "com.example.sample";

Value::Array declaredDictionaries(const Value& info) {
    Value::Array items;
    const Value& declared = info[kShortcutItemsKey];
    if (declared.isArray()) {
        for (const Value& item : declared.arrayValue()) {
            if (item.isDictionary()) {
                items.push_back(item);
            }
        }
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input;
    const Value read = PropertyList::read(data, size).value;
    Value info = read.isDictionary() ? read : Value{{kShortcutItemsKey, read}};
    info.set(std::string(ApplicationProfile::kBundleIdentifierKey), Value(kBundleIdentifier));
    ApplicationProfile application;
    application.bundleIdentifier = kBundleIdentifier;
    application.infoDictionary = info;
    application.sdkVersion = "17.0";
    DeviceProfile device;
    device.applications = {application};
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());

    const auto record = std::dynamic_pointer_cast<KSApplicationInfo>(
        WKApplicationLibrary::withDeviceApplications(device)->installedApplicationWithBundleIdentifier(kBundleIdentifier));
    FuzzRequire(record != nullptr, "an application with an identifier is not installed");
    FuzzRequire(record->staticApplicationShortcutItems() == declaredDictionaries(info),
                "the shortcut items are not the dictionaries the bundle declares, in order");
    FuzzRequire(!record->description().empty(), "an application has no description");
    return 0;
}
