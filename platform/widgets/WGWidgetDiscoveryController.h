#pragma once

#include "widgets/WGWidgetDiscoveryControllerDelegate.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The identifier of the weather widget.
inline constexpr const char* WGWeatherWidgetIdentifier = "com.orvane.weather.widget";

// Finds the installed today widgets and keeps their snapshots. The widgets run
// in extension processes of their own; the controller reports what goes wrong
// with them to its delegate. Main thread.
class WGWidgetDiscoveryController : public Object {
public:
    // Called with no error once the widget is launched for debugging.
    using DebugCompletion = std::function<void(const std::optional<std::string>& error)>;

    WGWidgetDiscoveryController() = default;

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
    std::weak_ptr<WGWidgetDiscoveryControllerDelegate> _delegate;
    bool _discovering = false;
    bool _widgetLoggingEnabled = false;
    bool _widgetSnapshotTimestampsEnabled = false;
    std::string _lastDebuggedWidgetIdentifier;
};
