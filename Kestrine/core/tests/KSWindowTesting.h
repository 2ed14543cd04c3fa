/*
 * Helpers for window tests that need real scenes and an application object without starting the
 * whole shell. Scenes are created in the workspace of the system application's process, and the
 * application helper builds on that by making the shell's main scene first. Call it before
 * creating windows that depend on the application's orientation.
 */
#pragma once

#include "core/Kestrine.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKViewController.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKWorkspace.h"

#include <memory>
#include <string>

namespace KSWindowTesting {

// A scene of the shell's own process on the main display, at `level`.
inline std::shared_ptr<WKScene>
createShellScene(const std::string& identifier,
                 TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait, double level = 0) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    // The frame covers the whole main display in its reference bounds, whatever orientation is set
    // next.
    settings->setFrame(WKDisplayManager::sharedInstance()->mainDisplay()->referenceBounds());
    settings->setInterfaceOrientation(orientation);
    settings->setLevel(level);
    return WKSceneManager::sharedInstance()
        ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            identifier, WKDisplayManager::sharedInstance()->mainDisplay(), settings, nullptr,
            WKWorkspace::workspaceForProcess(WKProcessManager::sharedInstance()->systemApplicationProcess()),
            nullptr);
}

// The application object, its shell scene in `orientation`.
inline std::shared_ptr<Kestrine> installApplicationInOrientation(TKInterfaceOrientation orientation) {
    // The scene exists under the system application's identifier before the application object is
    // constructed and set as the shared one.
    createShellScene(WKSystemAppBundleID(), orientation);
    auto application = std::make_shared<Kestrine>();
    KSSetApp(application);
    return application;
}

// A view controller that supports only the orientations it is given.
class OrientationsViewController final : public TKViewController {
public:
    explicit OrientationsViewController(TKInterfaceOrientationMask mask) : _mask(mask) {}
    // Gives back the mask unchanged, so a test decides exactly which orientations are on offer.
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override { return _mask; }

private:
    TKInterfaceOrientationMask _mask;
};

} // namespace KSWindowTesting
