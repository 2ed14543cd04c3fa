#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One screen of a simulated application that has them (the setup
// application): a title and a message above one button, which a tap moves on.
struct ApplicationScreen {
    std::string title;
    std::string message;
    std::string button;
    // A bundle identifier: the button asks the system service to open that
    // application with the link (a URL), and the screen stays; a link alone
    // is opened by whichever application handles it.
    std::string opens;
    std::string link;

    friend bool operator==(const ApplicationScreen&, const ApplicationScreen&) = default;
};

// How an application behaves when the process host runs it (the host
// simulates its processes).
struct ApplicationBehavior {
    TimeInterval launchTime = 0.3;          // from "will launch" to "did launch"
    int failNextLaunches = 0;               // the next N launches exit with termination reason 1
    std::optional<TimeInterval> crashAfter; // crashes this long after each launch
    bool crashIsMemoryKill = false;         // a crash reports exit-reason bit 8 (memory)
    TimeInterval suspendDelay = 5.0;        // in the background, suspends after this long
    TimeInterval commitLatency = 0.016;     // how long its scene commits take
    Value clientSettings;                   // the client settings it writes (a dictionary)
    bool answersSnapshotRequests = true;
    // Its answer to a background fetch (0 new data, 1 none, 2 failed), this
    // long after the commit that brought the fetch; negative: it never answers.
    int backgroundFetchResult = -1;
    TimeInterval backgroundFetchDuration = 0;
    // The screens it shows, in order, in place of its plain picture. The last
    // one's button finishes them: the application writes its finishing
    // preferences and exits by itself.
    std::vector<ApplicationScreen> screens;
    // Preference domain -> keys and their values (dictionaries), written
    // when it finishes its screens.
    Value finishPreferences;

    friend bool operator==(const ApplicationBehavior&, const ApplicationBehavior&) = default;
};

// One installed application of the device.
struct ApplicationProfile {
    // Letters, digits, ".", "-" and "_", not empty, not starting with "." and
    // without "..": a name that is safe as one component of a path.
    static bool isSafeBundleIdentifier(std::string_view bundleIdentifier);
    // Where an application's data container lies: "<home>/Containers/<bundle identifier>".
    static std::string containerPathForBundleIdentifier(const std::string& bundleIdentifier);

    // Info dictionary keys that every installed application fills in. Only
    // the identifier is required; the others may be absent in a test's record.
    // Each holds a string; the executable's name is the name of its process.
    static constexpr std::string_view kBundleIdentifierKey = "BundleIdentifier";
    static constexpr std::string_view kBundleDisplayNameKey = "BundleDisplayName";
    static constexpr std::string_view kBundleExecutableKey = "BundleExecutable";
    static constexpr std::string_view kBundleVersionKey = "BundleVersion";
    static constexpr std::string_view kBundleShortVersionKey = "BundleShortVersion";
    // An array of interface orientations (1 portrait, 2 upside down, 3 landscape right, 4 landscape left).
    static constexpr std::string_view kSupportedInterfaceOrientationsKey = "SupportedInterfaceOrientations";
    // The names a folder of the application's icon may take (an array of
    // strings, best first), and the one it takes when no name is shared (a string).
    static constexpr std::string_view kFolderNamesKey = "FolderNames";
    static constexpr std::string_view kFallbackFolderNameKey = "FallbackFolderName";

    std::string bundleIdentifier;
    int type = 2;                    // 0 internal, 1 system, 2 user
    Value infoDictionary;            // a dictionary
    Value localizedInfoDictionaries; // language code -> dictionary
    Value entitlements;              // a dictionary
    std::string sdkVersion;
    std::string bundlePath;    // the application's folder on the device
    std::string containerPath; // its data container under the home
    bool removable = true;
    // A pre-release build the user tests; the home screen marks its icon.
    bool beta = false;
    // A disabled application stays installed but cannot be launched.
    bool enabled = true;
    int ratingRank = 0;   // the store's content-rating rank
    int storeItemID = 0;  // the store's identifier of the application; 0: not from the store
    std::string iconPath; // empty: the renderer draws a glyph
    // The processor modes its executable is built for; empty: unknown.
    std::vector<std::string> executableArchitectures;
    ApplicationBehavior behavior;

    // Writes the preferences the application writes when it finishes its
    // screens (for the setup application: that the device is set up).
    void writeFinishPreferences() const;
};

// A download in progress: an application that is not installed yet.
struct PlaceholderProfile {
    std::string bundleIdentifier;
    Value infoDictionary;
    int storeItemID = 0; // the store's identifier of the application being downloaded
    std::vector<double> progressSteps; // fractions reported in order, then installed
    TimeInterval stepInterval = 1.0;
};

// What the host runs on the device: the installed applications and the
// downloads in progress.
struct WKDeviceApplications {
    std::vector<ApplicationProfile> applications;
    std::vector<PlaceholderProfile> placeholders;

    const ApplicationProfile* applicationWithBundleIdentifier(const std::string& bundleIdentifier) const;
    const PlaceholderProfile* placeholderWithBundleIdentifier(const std::string& bundleIdentifier) const;
};
