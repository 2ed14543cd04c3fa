/*
 * Turns a profile folder into a DeviceProfile, checking each value's kind and range on the way.
 * The device's own property list is read first, and a fault there refuses the whole profile; a
 * fault in one application or placeholder leaves out just that entry and lists it among the
 * refusals. Faults travel up as optional strings, empty when all is well. The Fields class does
 * the typed reads and remembers the first thing wrong, so callers set defaults, read a run of keys
 * and check for a fault once at the end.
 */
#include "simulator/DeviceProfileReader.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"
#include "foundation/TimeZone.h"
#include "foundation/UserDefaults.h"
#include "sillwork/SWPlatform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

Logger& logDeviceProfile() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.simulator", "DeviceProfile");
    return logger;
}

// What is wrong with a profile, an application or a placeholder; nothing when all is well.
using Fault = std::optional<std::string>;

constexpr std::string_view kInfoFileName = "Info.plist";
constexpr std::string_view kApplicationFileName = "Application.plist";
constexpr std::string_view kEntitlementsFileName = "Entitlements.plist";
constexpr std::string_view kLocalizedInfoFileName = "InfoPlist.strings";
constexpr std::string_view kLocalizationSuffix = ".lproj";
constexpr std::string_view kIconFileName = "Icon.png";
constexpr std::string_view kPlaceholderFileName = "Placeholder.plist";

std::string join(const std::string& folder, std::string_view name) {
    return FileManager::join(folder, std::string(name));
}

// Typed reads of one dictionary's keys. An absent key leaves its target as it
// is (the default); the first key that is wrong becomes the fault, and reads
// after it change nothing.
class Fields {
public:
    Fields(const Value& dictionary, std::string where) : _dictionary(dictionary), _where(std::move(where)) {}

    const Fault& fault() const { return _fault; }

    // Keeps the first fault only, so the message names the earliest key that was wrong, in the
    // order of the reads.
    void fail(std::string_view key, std::string_view problem) {
        if (!_fault) {
            _fault = _where + ": \"" + std::string(key) + "\" " + std::string(problem);
        }
    }

    // Checks presence only. The typed read of the same key, made afterwards, checks the kind.
    void required(std::string_view key) {
        if (!_dictionary.contains(key)) {
            fail(key, "is missing");
        }
    }

    void integer(std::string_view key, int& target, int minimum, int maximum) {
        if (const Value* value = present(key)) {
            std::optional<std::int64_t> number =
                value->isInteger() && !value->isUnsignedInteger() ? value->asInteger() : std::nullopt;
            // The range is checked on the 64-bit number, before it is narrowed: 4294967297 cast to
            // a 32-bit int first would pass as 1.
            if (!number || *number < minimum || *number > maximum) {
                fail(key, maximum == INT_MAX ? "is not an integer, not negative"
                                             : "is not an integer from " + std::to_string(minimum) + " to " +
                                                   std::to_string(maximum));
                return;
            }
            target = static_cast<int>(*number);
        }
    }

    void boolean(std::string_view key, bool& target) {
        if (const Value* value = present(key)) {
            if (!value->isBoolean()) {
                fail(key, "is not a boolean");
                return;
            }
            target = value->boolValue();
        }
    }

    void seconds(std::string_view key, double& target) { number(key, target, false); }
    // Leaves the target empty when the key is absent, so "not given" stays distinct from a given
    // 0.
    void seconds(std::string_view key, std::optional<double>& target) {
        double read = 0;
        if (number(key, read, false)) {
            target = read;
        }
    }
    void positive(std::string_view key, double& target) { number(key, target, true); }

    void string(std::string_view key, std::string& target, bool nonEmpty) {
        if (const Value* value = present(key)) {
            if (!value->isString() || (nonEmpty && value->stringValue().empty())) {
                fail(key, nonEmpty ? "is not a non-empty string" : "is not a string");
                return;
            }
            target = value->stringValue();
        }
    }

    void dictionary(std::string_view key, Value& target) {
        if (const Value* value = present(key)) {
            if (!value->isDictionary()) {
                fail(key, "is not a dictionary");
                return;
            }
            target = *value;
        }
    }

    // An array of dictionaries, each with the non-empty strings "Title" and
    // "Button", the string "Message" (empty unless given), and the bundle
    // identifier "Opens" with the URL "Link" that the button opens (none
    // unless given; a "Link" alone opens in the application that handles it).
    void screens(std::string_view key, std::vector<ApplicationScreen>& target) {
        if (const Value* value = present(key)) {
            std::vector<ApplicationScreen> read;
            // Stops at the first bad item. The list read is then shorter than the array, and the
            // count comparison below refuses the whole value: a bad second screen of three gives 1
            // against 3.
            for (const Value& item : value->arrayValue()) {
                ApplicationScreen screen;
                // Has a fault of its own, which only ends the loop; what gets reported is the
                // general message below, under this object's key.
                Fields screenFields(item, _where + " \"" + std::string(key) + "\"");
                screenFields.required("Title");
                screenFields.required("Button");
                screenFields.string("Title", screen.title, true);
                screenFields.string("Message", screen.message, false);
                screenFields.string("Button", screen.button, true);
                screenFields.string("Opens", screen.opens, false);
                screenFields.string("Link", screen.link, false);
                if (!item.isDictionary() || screenFields.fault()) {
                    break;
                }
                read.push_back(std::move(screen));
            }
            if (!value->isArray() || read.size() != value->count()) {
                fail(key, "is not an array of screens, each with a non-empty \"Title\" and \"Button\"");
                return;
            }
            // Assigned once all items have passed, so a refused array never leaves a partly filled
            // target.
            target = std::move(read);
        }
    }

    // A dictionary of preference domains, each a valid domain name holding a dictionary.
    void preferences(std::string_view key, Value& target) {
        if (const Value* value = present(key)) {
            // The kind is tested first, so the entries are walked only when the value is a
            // dictionary.
            const bool valid = value->isDictionary() &&
                               std::all_of(value->dictionaryValue().begin(), value->dictionaryValue().end(),
                                           [](const auto& entry) {
                                               return UserDefaults::isValidDomainName(entry.first) &&
                                                      entry.second.isDictionary();
                                           });
            if (!valid) {
                fail(key, "is not a dictionary of preference domains, each a dictionary");
                return;
            }
            target = *value;
        }
    }

    void languages(std::string_view key, std::vector<std::string>& target) {
        if (const Value* value = present(key)) {
            std::vector<std::string> read;
            for (const Value& item : value->arrayValue()) {
                if (!item.isString() || item.stringValue().empty()) {
                    break;
                }
                read.push_back(item.stringValue());
            }
            // An empty array is refused too, so a list that was read has at least one language and
            // the default stays only when the key is absent.
            if (!value->isArray() || read.empty() || read.size() != value->count()) {
                fail(key, "is not a non-empty array of non-empty strings");
                return;
            }
            target = std::move(read);
        }
    }

    void fractions(std::string_view key, std::vector<double>& target) {
        if (const Value* value = present(key)) {
            std::vector<double> read;
            for (const Value& item : value->arrayValue()) {
                double fraction = item.isNumber() ? item.doubleValue() : NAN;
                // Each fraction must be at least the one before: with 0.2, 0.5, 0.4 the loop stops
                // at 0.4, having read 2 of 3, and the array is refused. The condition is negated
                // as a whole because comparisons with NAN are false, so an item that is not a
                // number fails here as well.
                if (!(fraction >= (read.empty() ? 0.0 : read.back()) && fraction <= 1.0)) {
                    break;
                }
                read.push_back(fraction);
            }
            // Unlike the languages, an empty array is accepted.
            if (!value->isArray() || read.size() != value->count()) {
                fail(key, "is not an array of fractions from 0 to 1, never decreasing");
                return;
            }
            target = std::move(read);
        }
    }

private:
    // The value to read under `key`: nothing when it is absent or a fault was found already.
    const Value* present(std::string_view key) const {
        // This is what makes reads after a fault do nothing: the typed reads all get their value
        // here.
        return !_fault && _dictionary.contains(key) ? &_dictionary[key] : nullptr;
    }

    // Answers true only when it has written the target. A value that is not a number becomes NAN
    // and fails the same finiteness test as an infinite one.
    bool number(std::string_view key, double& target, bool positiveOnly) {
        if (const Value* value = present(key)) {
            double read = value->isNumber() ? value->doubleValue() : NAN;
            if (!std::isfinite(read) || read < 0 || (positiveOnly && read == 0)) {
                fail(key,
                     positiveOnly ? "is not a positive number" : "is not a number of seconds, not negative");
                return false;
            }
            target = read;
            return true;
        }
        return false;
    }

    // A reference, not a copy: the dictionary must outlive this object, so don't construct one
    // from a temporary.
    const Value& _dictionary;
    std::string _where;
    Fault _fault;
};

// Whether a file that is absent is a fault, or leaves its target as it is.
enum class Presence { Required, Optional };

// The dictionary in the property list `name` of `folder` (a profile or a
// bundle), read inside the folder only.
Fault readDictionary(const std::string& folder, std::string_view name, Value& target,
                     Presence presence = Presence::Required) {
    const FileManager::ReadResult file =
        FileManager::readStoredFileInFolder(folder, std::string(name), StoredFileKind::InfoPropertyList);
    // Only absence is forgiven for an optional file. One that is there but cannot be read, parsed
    // or used as a dictionary is a fault whatever the presence asked for.
    if (file.problem == FileManager::ReadProblem::Missing) {
        return presence == Presence::Optional ? Fault() : std::string(name) + " is missing";
    }
    if (!file) {
        return std::string(name) + " cannot be read: " + file.reason;
    }
    PropertyList::ReadResult read = PropertyList::read(*file.bytes);
    if (!read) {
        return std::string(name) + " cannot be read: " + read.error->message;
    }
    if (!read.value.isDictionary()) {
        return std::string(name) + " is not a dictionary";
    }
    // Reached only on success, so after a fault or an absent optional file the target still holds
    // what the caller put in it. Callers rely on this for their defaults.
    target = std::move(read.value);
    return std::nullopt;
}

// An application's or placeholder's identity: a safe "BundleIdentifier" that names its folder.
Fault checkBundleIdentifier(const Value& infoDictionary, std::string_view where,
                            const std::string& folderName) {
    const Value& identifier = infoDictionary[ApplicationProfile::kBundleIdentifierKey];
    if (!identifier.isString()) {
        return std::string(where) + " has no string \"" +
               std::string(ApplicationProfile::kBundleIdentifierKey) + "\"";
    }
    if (!ApplicationProfile::isSafeBundleIdentifier(identifier.stringValue())) {
        return std::string(where) + ": unsafe bundle identifier \"" + identifier.stringValue() + "\"";
    }
    // Names within one folder are unique, so this also keeps two applications, or two
    // placeholders, from sharing an identifier.
    if (identifier.stringValue() != folderName) {
        return std::string(where) + ": the bundle identifier \"" + identifier.stringValue() +
               "\" differs from the folder's name";
    }
    return std::nullopt;
}

Fault readDevice(const std::string& path, DeviceProfile& profile) {
    if (!FileManager::isDirectory(path)) {
        return "there is no folder there";
    }
    Value device;
    if (Fault fault = readDictionary(path, DeviceProfileReader::kDeviceFileName, device)) {
        return fault;
    }
    profile.path = path;
    // The defaults must be set before the reads below, since an absent key leaves its target as it
    // is.
    profile.productName = SWPlatform::kDefaultLocalizedProductName;
    profile.preferredLanguages = {"en"};
    profile.locale = "en-US";
    profile.timeZone = "UTC";
    profile.capabilities = Value::Dictionary();
    Value screen;

    Fields fields(device, std::string(DeviceProfileReader::kDeviceFileName));
    fields.required("DeviceClass");
    fields.integer("DeviceClass", profile.deviceClass, 0, 2);
    fields.boolean("InternalInstall", profile.internalInstall);
    fields.string("ProductName", profile.productName, true);
    fields.string("BuildVersion", profile.buildVersion, false);
    fields.required("MainScreen");
    fields.dictionary("MainScreen", screen);
    fields.languages("PreferredLanguages", profile.preferredLanguages);
    fields.string("Locale", profile.locale, true);
    fields.string("TimeZone", profile.timeZone, true);
    fields.dictionary("Capabilities", profile.capabilities);
    fields.boolean("Window", profile.window);
    // Checks the default as well as a name that was read. A well-formed string may still name no
    // zone, which the typed read cannot tell.
    if (!fields.fault() && !TimeZone::withName(profile.timeZone)) {
        fields.fail("TimeZone", "is not a known time-zone name");
    }
    // Has to come before the screen is read: after a fault the screen may still be null instead of
    // a dictionary.
    if (fields.fault()) {
        return fields.fault();
    }

    Fields screenFields(screen, std::string(DeviceProfileReader::kDeviceFileName) + " \"MainScreen\"");
    // All three keys are required, so the scale a DeviceProfile starts with never stands in for a
    // missing "Scale".
    for (const char* key : {"Width", "Height", "Scale"}) {
        screenFields.required(key);
    }
    screenFields.positive("Width", profile.screenSize.width);
    screenFields.positive("Height", profile.screenSize.height);
    screenFields.positive("Scale", profile.screenScale);
    return screenFields.fault();
}

// No key is required here, so an empty dictionary is valid and keeps the defaults of
// ApplicationBehavior.
Fault readBehavior(const Value& dictionary, ApplicationBehavior& behavior) {
    Fields fields(dictionary, std::string(kApplicationFileName) + " \"Behavior\"");
    fields.seconds("LaunchTime", behavior.launchTime);
    fields.integer("FailNextLaunches", behavior.failNextLaunches, 0, INT_MAX);
    fields.seconds("CrashAfter", behavior.crashAfter);
    fields.boolean("CrashIsMemoryKill", behavior.crashIsMemoryKill);
    fields.seconds("SuspendDelay", behavior.suspendDelay);
    fields.seconds("CommitLatency", behavior.commitLatency);
    fields.dictionary("ClientSettings", behavior.clientSettings);
    fields.boolean("AnswersSnapshotRequests", behavior.answersSnapshotRequests);
    fields.integer("BackgroundFetchResult", behavior.backgroundFetchResult, -1, INT_MAX);
    fields.seconds("BackgroundFetchDuration", behavior.backgroundFetchDuration);
    fields.screens("Screens", behavior.screens);
    fields.preferences("FinishPreferences", behavior.finishPreferences);
    return fields.fault();
}

// "<language>.lproj/InfoPlist.strings" of every localization the bundle has.
Fault readLocalizedInfo(const std::string& bundlePath, Value& localized) {
    localized = Value::Dictionary();
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(bundlePath)) {
        // Passes over plain files and other folders, and over a folder named just ".lproj", which
        // would give an empty language.
        if (!entry.isDirectory || !entry.name.ends_with(kLocalizationSuffix) ||
            entry.name.size() == kLocalizationSuffix.size()) {
            continue;
        }
        const std::string name = entry.name + "/" + std::string(kLocalizedInfoFileName);
        Value strings;
        // A localization without the strings file is fine, but a broken one refuses the whole
        // application.
        if (Fault fault = readDictionary(bundlePath, name, strings, Presence::Optional)) {
            return fault;
        }
        // Still null means that the file was absent, as a successful read always gives a
        // dictionary.
        if (strings.isNull()) {
            continue;
        }
        // The language is the folder's name without its suffix: "de.lproj" is stored under "de".
        localized.set(entry.name.substr(0, entry.name.size() - kLocalizationSuffix.size()),
                      std::move(strings));
    }
    return std::nullopt;
}

Fault readApplication(const std::string& bundlePath, const std::string& folderName,
                      ApplicationProfile& application) {
    if (Fault fault = readDictionary(bundlePath, kInfoFileName, application.infoDictionary)) {
        return fault;
    }
    // Once this has passed, the folder's name and the identifier are the same string, which is why
    // the name can be stored as the identifier below.
    if (Fault fault = checkBundleIdentifier(application.infoDictionary, kInfoFileName, folderName)) {
        return fault;
    }
    application.bundleIdentifier = folderName;
    application.bundlePath = bundlePath;

    // Starts as an empty dictionary, so without the file the reads below find no keys and the
    // defaults stand.
    Value details = Value::Dictionary();
    if (Fault fault = readDictionary(bundlePath, kApplicationFileName, details, Presence::Optional)) {
        return fault;
    }
    Value behavior = Value::Dictionary();
    Fields fields(details, std::string(kApplicationFileName));
    fields.integer("Type", application.type, 0, 2);
    // Must stay between the two reads: the default follows from the type just read, and
    // "Removable" may then override it. Type 2 alone is removable; type 2 with "Removable" false
    // is not.
    application.removable = application.type == 2;
    fields.boolean("Removable", application.removable);
    fields.boolean("Beta", application.beta);
    fields.boolean("Enabled", application.enabled);
    fields.string("SDKVersion", application.sdkVersion, false);
    fields.integer("RatingRank", application.ratingRank, 0, INT_MAX);
    fields.integer("StoreItemID", application.storeItemID, 0, INT_MAX);
    // Left as an empty dictionary when absent, so the behavior is read the same way either way.
    fields.dictionary("Behavior", behavior);
    if (fields.fault()) {
        return fields.fault();
    }
    if (Fault fault = readBehavior(behavior, application.behavior)) {
        return fault;
    }

    application.entitlements = Value::Dictionary();
    if (Fault fault =
            readDictionary(bundlePath, kEntitlementsFileName, application.entitlements, Presence::Optional)) {
        return fault;
    }
    if (Fault fault = readLocalizedInfo(bundlePath, application.localizedInfoDictionaries)) {
        return fault;
    }
    // Only a plain file is the icon: anything else in its place (a link that
    // may lead out of the bundle, a FIFO) leaves the application a drawn glyph.
    const std::string iconPath = join(bundlePath, kIconFileName);
    if (FileManager::isPlainFile(iconPath)) {
        application.iconPath = iconPath;
    } else if (FileManager::fileExists(iconPath)) {
        // Logged but not a fault: the application is still taken, without an icon path. A missing
        // icon is not logged at all.
        logDeviceProfile().error("Not taking %{public}@ as the icon of %{public}@: it is not a plain file",
                                 iconPath, application.bundleIdentifier);
    }
    application.containerPath =
        ApplicationProfile::containerPathForBundleIdentifier(application.bundleIdentifier);
    return std::nullopt;
}

Fault readPlaceholder(const std::string& folderPath, const std::string& folderName,
                      PlaceholderProfile& placeholder) {
    Value dictionary;
    if (Fault fault = readDictionary(folderPath, kPlaceholderFileName, dictionary)) {
        return fault;
    }
    Fields fields(dictionary, std::string(kPlaceholderFileName));
    fields.required("Info");
    fields.dictionary("Info", placeholder.infoDictionary);
    fields.fractions("ProgressSteps", placeholder.progressSteps);
    fields.positive("StepInterval", placeholder.stepInterval);
    fields.integer("StoreItemID", placeholder.storeItemID, 0, INT_MAX);
    // The identifier is looked up in "Info" next, so a missing or wrongly typed one has to be
    // reported first.
    if (fields.fault()) {
        return fields.fault();
    }
    if (Fault fault = checkBundleIdentifier(placeholder.infoDictionary,
                                            std::string(kPlaceholderFileName) + " \"Info\"", folderName)) {
        return fault;
    }
    placeholder.bundleIdentifier = folderName;
    return std::nullopt;
}

// Reads every entry of the profile's `folderName` folder with `readItem`; the
// entries it refuses are logged and listed in `refusals`.
template <class Item, class ReadItem>
void readEntries(const std::string& profilePath, std::string_view folderName, std::vector<Item>& items,
                 std::vector<std::string>& refusals, ReadItem readItem) {
    const std::string folder = join(profilePath, folderName);
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(folder)) {
        // A fresh item for each entry, so whatever was filled in before a fault is thrown away
        // with it and cannot leak into the next.
        Item item;
        // Something other than a folder is refused without calling the reader, and is reported
        // like any other refusal.
        Fault fault = entry.isDirectory ? readItem(join(folder, entry.name), entry.name, item)
                                        : Fault("it is not a folder");
        if (!fault) {
            items.push_back(std::move(item));
            continue;
        }
        std::string entryName = std::string(folderName) + "/" + entry.name;
        logDeviceProfile().error("Leaving out %{public}@ of device profile %{public}@: %{public}@", entryName,
                                 profilePath, *fault);
        // Gives the folder, the entry and the reason, as in "Applications/com.example.notes:
        // Info.plist is missing".
        refusals.push_back(entryName + ": " + *fault);
    }
}

} // namespace

DeviceProfileReader::Result DeviceProfileReader::read(const std::string& path) {
    Result result;
    DeviceProfile profile;
    // Nothing else is read when the device itself is at fault; the result then carries the error
    // and no profile.
    if (Fault fault = readDevice(path, profile)) {
        logDeviceProfile().error("Refusing device profile %{public}@: %{public}@", path, *fault);
        // Moved only after the log line above has used it.
        result.error = std::move(fault);
        return result;
    }
    readEntries(path, kApplicationsFolderName, profile.applications, result.refusals, readApplication);
    readEntries(path, kPlaceholdersFolderName, profile.placeholders, result.refusals, readPlaceholder);
    logDeviceProfile().info("Read device profile %{public}@: %d applications, %d placeholders", path,
                            static_cast<int>(profile.applications.size()),
                            static_cast<int>(profile.placeholders.size()));
    // Comes after the counts are logged, because moving the profile takes its lists away. Refused
    // entries do not stop a profile from being returned, so callers have to look at the refusals
    // as well.
    result.profile = std::move(profile);
    return result;
}
