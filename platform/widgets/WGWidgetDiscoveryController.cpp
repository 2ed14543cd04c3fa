/*
 * Turns the information of installed bundles into the widgets the today list can show. Each call
 * of widgets() asks the bundle source afresh, passes every bundle through widgetOfBundle, logs the
 * ones refused with a reason and drops those in the set of widgets without content. That set is
 * reached through static methods, so all controllers in the process share it. Until beginDiscovery
 * is called the list stays empty, whatever is installed.
 */
#include "widgets/WGWidgetDiscoveryController.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <set>
#include <utility>

Logger& WGLogWidgets() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.widgets", "Widgets");
    return logger;
}

namespace {

// The string under `key`, or why there is none fit to show.
std::optional<std::string> stringOf(const Value& info, std::string_view key, std::size_t maximumLength,
                                    std::string* refusal) {
    const Value& value = info[key];
    // A value of another type and an empty string get the same refusal, "no" followed by the key.
    if (!value.isString() || value.stringValue().empty()) {
        *refusal = std::string("no ") + std::string(key);
        return std::nullopt;
    }
    // The limit counts bytes, not characters, and is inclusive. With the 64 bytes of a display
    // name, 21 three-byte characters (63 bytes) pass and 22 (66 bytes) are refused.
    if (value.stringValue().size() > maximumLength) {
        *refusal = std::string(key) + " is longer than " + std::to_string(maximumLength) + " bytes";
        return std::nullopt;
    }
    return value.stringValue();
}

} // namespace

WGWidgetDiscoveryController::WGWidgetDiscoveryController(BundleSource installedBundles)
    : _installedBundles(std::move(installedBundles)) {}

std::optional<WGWidgetInfo> WGWidgetDiscoveryController::widgetOfBundle(const WGInstalledBundle& bundle,
                                                                        std::string* refusal) {
    // widgets() hands the same string in for every bundle. Without this reset, an ordinary bundle
    // that follows a refused widget would be logged with the earlier reason. The pointer must not
    // be null.
    refusal->clear();
    const Value& info = bundle.infoDictionary;
    const Value& point = info[WGWidgetInfo::kExtensionPointKey];
    if (!point.isString() || point.stringValue() != WGWidgetExtensionPointIdentifier) {
        return std::nullopt;
    }
    // The name is checked before the text, so a bundle with both unfit is refused for its name
    // alone.
    auto name = stringOf(info, WGWidgetInfo::kDisplayNameKey, WGWidgetInfo::kMaximumDisplayNameLength, refusal);
    if (!name) {
        return std::nullopt;
    }
    auto text = stringOf(info, WGWidgetInfo::kTextKey, WGWidgetInfo::kMaximumTextLength, refusal);
    if (!text) {
        return std::nullopt;
    }
    const Value& containing = info[WGWidgetInfo::kContainingBundleKey];
    // The values follow the field order of WGWidgetInfo. All four are strings, so a swapped pair
    // would still compile. The containing bundle is optional: anything but a string becomes an
    // empty identifier, without a refusal.
    return WGWidgetInfo{bundle.bundleIdentifier, std::move(*name),
                        containing.isString() ? containing.stringValue() : std::string(), std::move(*text)};
}

std::vector<WGWidgetInfo> WGWidgetDiscoveryController::widgets() const {
    std::vector<WGWidgetInfo> found;
    // Calling an empty std::function throws, so a controller made without a source has to return
    // here.
    if (!_discovering || !_installedBundles) {
        return found;
    }
    std::string refusal;
    for (const auto& bundle : _installedBundles()) {
        auto widget = widgetOfBundle(bundle, &refusal);
        if (!widget) {
            // An empty reason means the bundle names another extension point or none, which is
            // ordinary and not logged.
            if (!refusal.empty()) {
                WGLogWidgets().error("The widget of %{public}@ is left out: %{public}@", bundle.bundleIdentifier,
                                   refusal);
            }
            continue;
        }
        if (hasContentForWidgetWithBundleIdentifier(widget->bundleIdentifier)) {
            found.push_back(std::move(*widget));
        }
    }
    return found;
}

void WGWidgetDiscoveryController::debugWidgetWithBundleIDOptionsCompletion(const std::string& bundleIdentifier,
                                                                         const Value& options,
                                                                         DebugCompletion completion) {
    (void)options;
    std::optional<std::string> error;
    if (bundleIdentifier.empty()) {
        error = "No widget identifier given";
    } else {
        _lastDebuggedWidgetIdentifier = bundleIdentifier;
    }
    // The completion is optional and runs before this method returns, after the identifier is
    // recorded, so it can already read lastDebuggedWidgetIdentifier.
    if (completion) {
        completion(error);
    }
}

void WGWidgetDiscoveryController::_noteProblematicSnapshotForWidget(const std::string& bundleIdentifier,
                                                                    const std::string& path) {
    // The lock keeps the delegate alive during the call. When it is gone, the report is dropped.
    if (auto delegate = _delegate.lock()) {
        delegate->widgetDiscoveryControllerWidgetWithBundleIdentifierDidEncounterProblematicSnapshotAtURL(
            sharedFromThis<WGWidgetDiscoveryController>(), bundleIdentifier, path);
    }
}

namespace {

// The widgets told they have no content, for the life of the process.
struct WGWidgetsWithoutContent final : Object {
    std::set<std::string> identifiers;
};

std::set<std::string>& widgetsWithoutContent() {
    return SharedInstance<WGWidgetsWithoutContent>::get([] { return std::make_shared<WGWidgetsWithoutContent>(); })
        ->identifiers;
}

} // namespace

// Just the widgets without content are stored, so an identifier not seen before counts as having
// content, and repeating a call changes nothing. A list already shown changes when it next asks
// widgets().
void WGWidgetDiscoveryController::setHasContentForWidgetWithBundleIdentifier(bool hasContent,
                                                                           const std::string& bundleIdentifier) {
    if (hasContent) {
        widgetsWithoutContent().erase(bundleIdentifier);
    } else {
        widgetsWithoutContent().insert(bundleIdentifier);
    }
}

bool WGWidgetDiscoveryController::hasContentForWidgetWithBundleIdentifier(const std::string& bundleIdentifier) {
    return !widgetsWithoutContent().contains(bundleIdentifier);
}
