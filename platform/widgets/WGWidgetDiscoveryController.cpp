#include "widgets/WGWidgetDiscoveryController.h"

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
