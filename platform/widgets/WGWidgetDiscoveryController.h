#pragma once

#include "widgets/WGWidgetDiscoveryControllerDelegate.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Logger;

// The widgets library's log.
Logger& WGLogWidgets();

// The identifier of the weather widget.
inline constexpr const char* WGWeatherWidgetIdentifier = "com.orvane.weather.widget";
// The extension point a bundle's information names to offer a today widget.
inline constexpr const char* WGWidgetExtensionPointIdentifier = "com.orvane.widget-extension";

// An installed bundle as discovery reads it.
struct WGInstalledBundle {
    std::string bundleIdentifier;
    Value infoDictionary;
};

// A today widget found in an installed bundle: its bundle, the name its
// list entry is headed with, the application it belongs to, and what it shows.
struct WGWidgetInfo {
    // Keys of the bundle's information.
    static constexpr std::string_view kExtensionPointKey = "ExtensionPointIdentifier";
    static constexpr std::string_view kDisplayNameKey = "BundleDisplayName";
    static constexpr std::string_view kContainingBundleKey = "ContainingBundleIdentifier";
    static constexpr std::string_view kTextKey = "WidgetText";
    static constexpr std::size_t kMaximumDisplayNameLength = 64;
    static constexpr std::size_t kMaximumTextLength = 280;

    std::string bundleIdentifier;
    std::string displayName;
    std::string containingBundleIdentifier;
    std::string text;

    bool operator==(const WGWidgetInfo&) const = default;
};

// Finds the installed today widgets and keeps their snapshots. The widgets run
// in extension processes of their own; the controller reports what goes wrong
// with them to its delegate. Main thread.
class WGWidgetDiscoveryController : public Object {
public:
    // Called with no error once the widget is launched for debugging.
    using DebugCompletion = std::function<void(const std::optional<std::string>& error)>;

    using BundleSource = std::function<std::vector<WGInstalledBundle>()>;

    // `installedBundles` answers the bundles installed now; without it no
    // widget is found.
    explicit WGWidgetDiscoveryController(BundleSource installedBundles = {});

    // The widgets of the bundles installed now, in the bundles' order, while
    // discovery runs: each bundle whose information names the widget extension
    // point and gives a display name, less those told they have no content. A
    // bundle that names the point with a missing or oversized name or text is
    // left out and logged.
    std::vector<WGWidgetInfo> widgets() const;
    // The widget `bundle` offers, or why it offers none (nullopt and no
    // reason: it names no widget extension point).
    static std::optional<WGWidgetInfo> widgetOfBundle(const WGInstalledBundle& bundle, std::string* refusal);

    // Held weakly.
    std::shared_ptr<WGWidgetDiscoveryControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<WGWidgetDiscoveryControllerDelegate>& delegate) { _delegate = delegate; }

    // Starts looking for widgets; discovery then runs until the controller goes.
    void beginDiscovery() { _discovering = true; }
    bool isDiscovering() const { return _discovering; }

    bool isWidgetLoggingEnabled() const { return _widgetLoggingEnabled; }
    void setWidgetLoggingEnabled(bool enabled) { _widgetLoggingEnabled = enabled; }
    // Snapshots show the time they were taken.
    bool areWidgetSnapshotTimestampsEnabled() const { return _widgetSnapshotTimestampsEnabled; }
    void setWidgetSnapshotTimestampsEnabled(bool enabled) { _widgetSnapshotTimestampsEnabled = enabled; }

    // Launches the widget's extension under the debugger. The identifier must
    // not be empty (an empty one is answered with an error).
    void debugWidgetWithBundleIDOptionsCompletion(const std::string& bundleIdentifier, const Value& options,
                                                  DebugCompletion completion);
    // The last widget launched for debugging, empty when none.
    const std::string& lastDebuggedWidgetIdentifier() const { return _lastDebuggedWidgetIdentifier; }

    // Whether a widget has content to show: one without content is left out
    // of the today list. Every widget has content until it is told otherwise.
    static void setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& bundleIdentifier);
    static bool hasContentForWidgetWithBundleIdentifier(const std::string& bundleIdentifier);

    // A widget's snapshot at `path` failed to load: the delegate hears of it.
    void _noteProblematicSnapshotForWidget(const std::string& bundleIdentifier, const std::string& path);

private:
    BundleSource _installedBundles;
    std::weak_ptr<WGWidgetDiscoveryControllerDelegate> _delegate;
    bool _discovering = false;
    bool _widgetLoggingEnabled = false;
    bool _widgetSnapshotTimestampsEnabled = false;
    std::string _lastDebuggedWidgetIdentifier;
};
