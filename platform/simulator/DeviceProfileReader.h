#pragma once

#include "simulator/DeviceProfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a device profile folder (see DeviceProfile.h for its layout). The files
// are XML or binary property lists; a key that is absent takes its default, a
// key of the wrong kind or out of range is a fault.
//
// device.plist (a fault here refuses the whole profile):
//   "DeviceClass"         integer 0, 1 or 2, required
//   "InternalInstall"     boolean, NO
//   "ProductName"         non-empty string, "Handra"
//   "BuildVersion"        string, ""
//   "MainScreen"          dictionary, required: "Width", "Height" (points,
//                         portrait) and "Scale", each a positive number
//   "PreferredLanguages"  non-empty array of non-empty strings, ["en"]
//   "Locale"              non-empty string, "en-US"
//   "TimeZone"            a known time-zone name, "UTC"
//   "Capabilities"        dictionary of capability answers, empty
//   "Window"              boolean, NO: the program shows the device in a desktop
//                         window, as with kestrine --window
//
// Applications/<bundle identifier>/ (a fault here leaves out that application):
//   Info.plist            dictionary, required, with a string "BundleIdentifier"
//                         that is safe (ApplicationProfile::isSafeBundleIdentifier) and equal to the
//                         folder's name; its other keys are not checked here
//   Application.plist     dictionary, optional:
//     "Type"              integer 0 internal, 1 system, 2 user; 2
//     "SDKVersion"        string, ""
//     "Removable"         boolean; YES for a user application, else NO
//     "Beta"              boolean, NO: a pre-release build under test
//     "Enabled"           boolean, YES: NO keeps it installed but not launchable
//     "RatingRank"        integer, not negative; 0
//     "Behavior"          dictionary, optional (defaults: ApplicationBehavior):
//       "LaunchTime", "SuspendDelay", "CommitLatency", "CrashAfter",
//       "BackgroundFetchDuration"
//                         numbers of seconds, not negative
//       "FailNextLaunches" integer, not negative
//       "BackgroundFetchResult" integer, -1 (never answers) or more
//       "CrashIsMemoryKill", "AnswersSnapshotRequests"   booleans
//       "ClientSettings"  dictionary
//       "Screens"         array of dictionaries: "Title" and "Button", non-empty
//                         strings, required; "Message", string, ""
//       "FinishPreferences" dictionary: preference domain (a valid name) ->
//                         dictionary of keys and values
//   Entitlements.plist    dictionary, optional
//   <language>.lproj/InfoPlist.strings   dictionary, optional
//   Icon.png              optional
//
// Placeholders/<bundle identifier>/Placeholder.plist (a fault leaves out that placeholder):
//   "Info"                dictionary, required, whose "BundleIdentifier" is as for an application
//   "ProgressSteps"       array of fractions from 0 to 1, never decreasing; empty
//   "StepInterval"        positive number of seconds; 1
//
// Every refusal is logged. The container path of an application is
// "<home>/Containers/<bundle identifier>" under the home at the time of reading.
class DeviceProfileReader {
public:
    struct Result {
        // Nothing when the device itself is bad.
        std::optional<DeviceProfile> profile;
        // Why the whole profile was refused.
        std::optional<std::string> error;
        // One line per application or placeholder left out: "Applications/<folder>: <reason>".
        std::vector<std::string> refusals;

        explicit operator bool() const { return profile.has_value(); }
    };

    static constexpr std::string_view kDeviceFileName = "device.plist";
    static constexpr std::string_view kApplicationsFolderName = "Applications";
    static constexpr std::string_view kPlaceholdersFolderName = "Placeholders";

    static Result read(const std::string& path);
};
