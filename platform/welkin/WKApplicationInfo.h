#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "welkin/WKApplicationProfile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SWBundle;
class WKSDisplay;

// The kind of an installed application. An internal application counts as a
// system application too.
enum class WKApplicationType : std::int64_t { Internal = 0, System = 1, User = 2 };

// What the application library knows of one installed version of an
// application, made from its profile and never changed afterwards: an update
// brings a new record. Safe from any thread.
//
// The shell reads its own keys through a subclass: the library makes every
// record with its application-info factory (WKApplicationLibrary::
// setApplicationInfoFactory) and calls _parseFromBundle on it once, before
// anyone else sees the record.
class WKApplicationInfo : public Object {
public:
    explicit WKApplicationInfo(const ApplicationProfile& profile);

    const std::string& bundleIdentifier() const { return _profile.bundleIdentifier; }
    WKApplicationType type() const { return static_cast<WKApplicationType>(_profile.type); }
    // "BundleDisplayName" of the info dictionary, the localized one winning;
    // empty when neither has one.
    const std::string& displayName() const { return _displayName; }
    // The names a folder made with the application's icon may take, best
    // first: "FolderNames" of the info dictionary (an array of strings), the
    // localized one winning; empty when neither has one.
    const std::vector<std::string>& folderNames() const { return _folderNames; }
    // The name such a folder takes when its icons share none:
    // "FallbackFolderName" (a string), the localized one winning; none when absent.
    const std::optional<std::string>& fallbackFolderName() const { return _fallbackFolderName; }

    // Always a dictionary.
    const Value& infoDictionary() const { return _infoDictionary; }
    // The entries of the info dictionary localized for the user's preferred
    // languages, as they were when the record was made; always a dictionary.
    const Value& localizedInfoDictionary() const { return _localizedInfoDictionary; }
    // Always a dictionary.
    const Value& entitlements() const { return _entitlements; }

    // "9.3"; empty when the profile gives none.
    const std::string& sdkVersion() const { return _profile.sdkVersion; }
    // Compares dotted versions number by number, a missing number counting as
    // 0 ("10" is "10.0"). An application without an SDK version was built
    // before every version.
    bool builtOnOrAfterSDKVersion(std::string_view version) const;

    const std::string& bundlePath() const { return _profile.bundlePath; }
    const std::string& dataContainerPath() const { return _profile.containerPath; }

    // Whether the user may uninstall it.
    bool isRemovable() const { return _profile.removable; }
    bool isBeta() const { return _profile.beta; }
    bool isEnabled() const { return _profile.enabled; }
    // The store's content-rating rank; 0 when it has none.
    int ratingRank() const { return _profile.ratingRank; }
    // The store's identifier of the application; 0 when it is not from the store.
    int storeItemID() const { return _profile.storeItemID; }
    // A system (or internal) application that the user may uninstall.
    bool isRemoveableSystemApp() const;
    // A periodicals application: the info dictionary's boolean "TKPaperhall".
    bool isPaperhall() const;
    // The lowest backlight level the application asks for while it is in
    // front: the info dictionary's number "TKMinimumBrightnessLevel", held to
    // 0-1; 0 when absent or not a number.
    float minimumBrightnessLevel() const;

    // What the bundle declares a launch starts with, as the toolkit reads
    // its info dictionary: the status bar hidden ("TKStatusBarHidden"), the
    // interface orientation ("TKInterfaceOrientation", the name of one of the
    // four; portrait when absent or unknown), the launch-image file ("TKLaunchImageFile").
    struct Defaults {
        bool statusBarHidden = false;
        std::int64_t interfaceOrientation = 1;
        std::optional<std::string> launchImageFile;
    };
    const Defaults& defaults() const { return _defaults; }
    // Whether the status bar starts hidden in `orientation` on a display: the
    // same declaration holds for every orientation and display.
    bool statusBarHiddenForInterfaceOrientationOnDisplay(std::int64_t orientation, const WKSDisplay* display) const;
    // The processor modes the executable is built for ("arm64", ...); empty
    // when they cannot be read.
    const std::vector<std::string>& executableArchitectures() const { return _profile.executableArchitectures; }

    // The profile the record was made from; the process host runs the
    // application by the behaviour it describes.
    const ApplicationProfile& applicationProfile() const { return _profile; }

    std::string description() const override;

protected:
    // The subclass hook, called once by the library right after it made the
    // record: `record` is the application's profile, `bundle` its bundle
    // folder (nullptr when the folder does not exist). The base reads nothing more.
    virtual void _parseFromBundle(const ApplicationProfile& record, const std::shared_ptr<SWBundle>& bundle);

private:
    friend class WKApplicationLibrary;

    ApplicationProfile _profile;
    Value _infoDictionary;
    Value _localizedInfoDictionary;
    Value _entitlements;
    std::string _displayName;
    std::vector<std::string> _folderNames;
    std::optional<std::string> _fallbackFolderName;
    Defaults _defaults;
};
