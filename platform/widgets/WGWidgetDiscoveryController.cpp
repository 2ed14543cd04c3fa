#include "widgets/WGWidgetDiscoveryController.h"

#include "foundation/SingletonRegistry.h"

#include <set>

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
    if (completion) {
        completion(error);
    }
}

void WGWidgetDiscoveryController::_noteProblematicSnapshotForWidget(const std::string& bundleIdentifier,
                                                                    const std::string& path) {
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
