#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

class TKViewController;
class WGWidgetDiscoveryController;

// What the discovery controller asks of its owner. Every question has an
// answer of its own when the owner gives none.
class WGWidgetDiscoveryControllerDelegate {
public:
    using UnlockCompletion = std::function<void(bool unlocked)>;

    virtual ~WGWidgetDiscoveryControllerDelegate() = default;

    // A widget's archived snapshot at `path` could not be read back and may be
    // what makes the widget fail.
    virtual void widgetDiscoveryControllerWidgetWithBundleIdentifierDidEncounterProblematicSnapshotAtURL(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, const std::string& bundleIdentifier,
        const std::string& path) {
        (void)controller;
        (void)bundleIdentifier;
        (void)path;
    }
    // Whether widgets marked internal are offered too (NO without an answer).
    virtual bool
    widgetDiscoveryControllerShouldIncludeInternalWidgets(const std::shared_ptr<WGWidgetDiscoveryController>& controller) {
        (void)controller;
        return false;
    }
    // A widget needs the device unlocked; the completion hears whether it was.
    // Without an answer the completion hears NO.
    virtual void widgetDiscoveryControllerRequestUnlockWithCompletion(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, UnlockCompletion completion) {
        (void)controller;
        if (completion) {
            completion(false);
        }
    }
    // The view controller to present a widget's views from.
    virtual std::shared_ptr<TKViewController> widgetDiscoveryControllerPreferredViewControllerForPresentingFromViewController(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller,
        const std::shared_ptr<TKViewController>& viewController) {
        (void)controller;
        return viewController;
    }
    // Whether a widget's archived snapshots are thrown away rather than shown.
    virtual bool widgetDiscoveryControllerShouldPurgeArchivedSnapshotsForWidgetWithBundleIdentifier(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, const std::string& bundleIdentifier) {
        (void)controller;
        (void)bundleIdentifier;
        return false;
    }
    // Something that keeps the status bar's content white while the widget
    // list's edit view shows, handed back when it is no longer needed.
    virtual std::shared_ptr<Object>
    whiteStatusBarAssertionForWidgetDiscoveryController(const std::shared_ptr<WGWidgetDiscoveryController>& controller) {
        (void)controller;
        return nullptr;
    }
    virtual void widgetDiscoveryControllerDidEndUsingStatusBarAssertion(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, const std::shared_ptr<Object>& assertion) {
        (void)controller;
        (void)assertion;
    }
};
