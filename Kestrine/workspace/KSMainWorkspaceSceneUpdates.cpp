/*
 * Turns scene changes on the main display into lifecycle calls on the application that owns the
 * scene. Creating or updating a scene compares its foreground and occlusion state, tells the
 * application, and notes in a queue per scene identifier whether the change activated it. The
 * commit callbacks come later and no longer see the old settings, so the one before the commit
 * takes the oldest flag from that queue to decide whether to announce an activation. This needs
 * one flag per change and commits in the order of the changes.
 */
#include "workspace/KSMainWorkspace.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "workspace/KSInterfaceOrientationHost.h"

#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"

namespace {

// A missing scene or display counts as not on the main display, so the callbacks can go on to use
// the scene once this is true.
bool isOnMainDisplay(const std::shared_ptr<WKScene>& scene) {
    return scene && scene->display() && scene->display()->isMainDisplay();
}

// Occluded while the scene does not ignore occlusions.
bool isOccluded(const WKSSceneSettings& settings) {
    return settings.isOccluded() && !settings.isIgnoringOcclusions();
}

} // namespace

const std::shared_ptr<KSInterfaceOrientationHost>& KSMainWorkspace::_orientationHost() {
    return KSShellServices::current().workspace().interfaceOrientationHost();
}

void KSMainWorkspace::_noteSceneUpdateDidActivateAppWithSceneIdentifier(bool didActivate,
                                                                        const std::string& sceneIdentifier) {
    // The entry is made on first use. Updates noted as true and then false before any commit are
    // taken out in that order, true by the first commit and false by the second.
    _appActivationFlagsForSceneUpdates[sceneIdentifier].push_back(didActivate);
}

void KSMainWorkspace::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                           const std::shared_ptr<WKScene>& scene,
                                                           const std::shared_ptr<WKSceneClient>& /*client*/) {
    if (!isOnMainDisplay(scene)) {
        return;
    }
    // A new scene has no earlier state to compare with, so being in the foreground is enough to
    // count as an activation.
    const bool foreground = !scene->settings()->isBackgrounded();
    if (foreground) {
        if (const auto application = applicationForIdentifier(scene->identifier())) {
            application->lifecycle().willActivate();
        }
    }
    // Noted for a background scene too; otherwise its commit could take the flag of a later
    // update.
    _noteSceneUpdateDidActivateAppWithSceneIdentifier(foreground, scene->identifier());
}

void KSMainWorkspace::sceneManagerWillUpdateSceneWithSettingsTransitionContext(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneSettings>& settings,
    const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {
    if (!isOnMainDisplay(scene) || !settings) {
        return;
    }
    const std::shared_ptr<KSApplication> application = applicationForIdentifier(scene->identifier());
    // The scene still carries its old settings at this point, which makes the comparison possible.
    const WKSSceneSettings& oldSettings = *scene->settings();
    const bool wasBackground = oldSettings.isBackgrounded();
    const bool isBackground = settings->isBackgrounded();
    bool didActivate = false;
    if (wasBackground && !isBackground) {
        didActivate = true;
        if (application) {
            application->lifecycle().willActivate();
        }
    } else if (!wasBackground && isBackground) {
        if (application) {
            // Both halves are sent together here, as the commit callbacks report activations only.
            application->lifecycle().willDeactivateForEventsOnly(false);
            application->lifecycle().didDeactivateForEventsOnly(false);
        }
    } else if (!wasBackground) {
        // Reached only when the scene was and stays in the foreground. Becoming visible again
        // counts as an activation; becoming covered is a deactivation for events only. A scene
        // that stays in the background changes nothing.
        const bool wasOccluded = isOccluded(oldSettings);
        const bool occluded = isOccluded(*settings);
        if (wasOccluded && !occluded) {
            didActivate = true;
            if (application) {
                application->lifecycle().willActivate();
            }
        } else if (!wasOccluded && occluded && application) {
            application->lifecycle().willDeactivateForEventsOnly(true);
            application->lifecycle().didDeactivateForEventsOnly(true);
        }
    }
    // Every update that passes the first check leaves a flag, even when nothing changed or no
    // application was found.
    _noteSceneUpdateDidActivateAppWithSceneIdentifier(didActivate, scene->identifier());
    if (const auto& orientation = _orientationHost()) {
        orientation->updateMirroredDisplayOrientation("Workspace will update scene with identifier " +
                                                      scene->identifier());
    }
}

void KSMainWorkspace::sceneManagerWillCommitUpdateForSceneTransactionID(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    std::uint64_t transactionID) {
    if (!isOnMainDisplay(scene)) {
        return;
    }
    const auto flags = _appActivationFlagsForSceneUpdates.find(scene->identifier());
    if (flags == _appActivationFlagsForSceneUpdates.end()) {
        return;
    }
    const bool didActivate = flags->second.front();
    flags->second.pop_front();
    if (flags->second.empty()) {
        // Empty queues are removed, so an entry that is found has at least one flag and front()
        // above is valid.
        _appActivationFlagsForSceneUpdates.erase(flags);
    }
    if (!didActivate) {
        return;
    }
    // The flag has been used up by now, even if no application is found or it is the shell itself,
    // which gets no such call.
    if (const auto application = applicationForIdentifier(scene->identifier()); application && !application->isKestrine()) {
        application->lifecycle().willActivateForSceneTransactionID(scene, transactionID);
    }
}

// Does not consult the flags: a successful commit is reported to the application whether or not
// the update activated it. A failed one is not reported.
void KSMainWorkspace::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    std::uint64_t transactionID, bool success) {
    if (!isOnMainDisplay(scene) || !success) {
        return;
    }
    if (const auto application = applicationForIdentifier(scene->identifier())) {
        application->lifecycle().didActivateForSceneTransactionID(scene, transactionID);
    }
}
