#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "welkin/WKApplicationProfile.h"

#include <string>
#include <vector>

// A simulated device (its own settings and what the host runs on it), read
// from a profile folder:
//
//   <folder>/device.plist       the device (keys below)
//   <folder>/Applications/<bundle identifier>/
//       Info.plist              the info dictionary ("BundleIdentifier", "BundleDisplayName", ...)
//       Application.plist       "Type", "SDKVersion", "Removable", "RatingRank", "Behavior" { "LaunchTime",
//       ... } Entitlements.plist      optional <language>.lproj/InfoPlist.strings   optional localized info
//       (a property list) Icon.png                optional
//   <folder>/Placeholders/<bundle identifier>/Placeholder.plist
//                               "Info" (dictionary), "ProgressSteps" (array), "StepInterval"
//
// The keys of each file, their kinds and defaults are listed in DeviceProfileReader.h.
struct DeviceProfile : WKDeviceApplications {
    std::string path;
    int deviceClass = 0; // 0/1 phone-class, 2 tablet
    bool internalInstall = false;
    std::string productName;
    std::string buildVersion;
    Size screenSize; // in points, portrait
    double screenScale = 2.0;
    std::vector<std::string> preferredLanguages;
    std::string locale;
    std::string timeZone;
    Value capabilities; // capability name -> answer
};
