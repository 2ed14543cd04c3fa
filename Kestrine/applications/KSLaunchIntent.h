#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

class WKSAction;

// Where a launch comes from.
enum class KSLaunchSource {
    // A tap on an icon of the home screen: its pages, a folder or the dock.
    HomeScreen,
};

// What one launch asks for: the application, where the request comes from,
// the icon it was opened from, the URL it is to open, whether it comes up
// in the background, and the actions delivered with it. Whoever launches
// makes one and hands it on as a std::shared_ptr<const KSLaunchIntent>, so
// it does not change once made; a launch that differs is a copy changed
// before it is shared. The workspace turns it into its request; nothing of
// it is kept on the application's record.
struct KSLaunchIntent {
    using Actions = std::set<std::shared_ptr<WKSAction>>;

    // Every member starts empty, so that a launch names only what it sets.
    std::string bundleIdentifier{};
    KSLaunchSource source = KSLaunchSource::HomeScreen;
    std::optional<std::string> leafIdentifier{};
    std::optional<std::string> url{};
    bool background = false;
    // Compared by identity: two intents are equal when they carry the same action objects.
    Actions actions{};

    bool operator==(const KSLaunchIntent&) const = default;
};
