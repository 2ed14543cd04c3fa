// The rotation of the applications in front on the main display: the turns
// of the device and the applications' own changes of orientation become
// rotation requests of the main workspace.
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "workspace/KSFullScreenAlert.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationHosting.h"
#include "applications/KSStateSettings.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRotateHomeScreenWorkspaceTransaction.h"
#include "workspace/KSRotateScenesWorkspaceTransaction.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "foundation/Notification.h"
#include "rearward/RWLogCategories.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "toolkit/TKDevice.h"
#include "toolkit/TKDrawingFence.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <fmt/format.h>

namespace {

bool isLandscape(TKInterfaceOrientation orientation) { return TKInterfaceOrientationIsLandscape(orientation); }

TKInterfaceOrientation layoutOrientationOf(const std::shared_ptr<KSSceneLayoutViewController>& layout) {
    return layout ? layout->_layoutOrientation() : TKInterfaceOrientation::Unknown;
}

} // namespace

void KSMainDisplaySceneManager::_deviceOrientationChanged(const Notification& /*notification*/) {
    const auto orientation = static_cast<TKInterfaceOrientation>(TKDevice::currentDevice()->orientation());
    if (!TKInterfaceOrientationIsValid(orientation) || orientation == _validInterfaceOrientation) {
        return;
    }
    RWLogOrientationDevice().log("Got a device orientation change, updating from %d to %d",
                                 static_cast<int>(_validInterfaceOrientation), static_cast<int>(orientation));
    _updateExternalForegroundApplicationScenesToInterfaceOrientationForce(orientation, false);
}

void KSMainDisplaySceneManager::
    _applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
        const std::shared_ptr<KSApplication>& application, TKInterfaceOrientation from, TKInterfaceOrientation to,
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (application) {
        application->setObjectForStateSetting(Value(static_cast<std::int64_t>(to)),
                                              kKSStateSettingStatusBarOrientation);
    }
    if (!settings || settings->isBackgrounded() || !settings->deviceOrientationEventsEnabled()) {
        return;
    }
    if (application && (from != to || _validInterfaceOrientation != to)) {
        const auto alert = KSWorkspaceActiveAlert();
        const auto* hosting = dynamic_cast<const KSApplicationHosting*>(alert.get());
        const bool hosted = hosting && hosting->isHostingAnApp() && hosting->hostedApp() == application;
        const auto& shellOrientation = KSShellServices::current().workspace().interfaceOrientationHost();
        bool force = settings->interfaceOrientation() != to;
        if (!alert && application == KSWorkspaceForegroundPrimaryApplication()) {
            if (shellOrientation) {
                const auto& animation = transitionContext ? transitionContext->animationSettings() : nullptr;
                shellOrientation->noteInterfaceOrientationChanged(
                    to, animation ? animation->duration() : 0, false,
                    fmt::format("App ({}) is updating its orientation (was {})", application->bundleIdentifier(),
                                TKInterfaceOrientationName(from)));
            }
            if (KSApplicationLifecycle::shouldHaveContextsForActivationState(
                    application->lifecycle().activationState()) &&
                transitionContext) {
                TKWindowSynchronizeDrawingWithFence(transitionContext->animationFence());
            }
        } else if (hosted) {
            if (transitionContext) {
                TKWindowSynchronizeDrawingWithFence(transitionContext->animationFence());
            }
            if (alert->shouldAutorotate()) {
                if (shellOrientation) {
                    shellOrientation->updateNativeOrientation("Rotating-an-App-hosted-by-an-alert");
                }
            } else if (const auto hostingAlert = std::dynamic_pointer_cast<KSApplicationHosting>(alert)) {
                hostingAlert->hostedAppWillRotateToInterfaceOrientation(to);
            }
            force = false;
        }
        _updateExternalForegroundApplicationScenesToInterfaceOrientationForce(to, force);
    }
    // Afterwards the scene's settings follow what the application asked for.
    const std::weak_ptr<WKScene> weakScene = scene;
    if (const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists()) {
        workspace->eventQueue()->executeOrAppendEvent(
            SWEventQueueEvent::eventWithNameHandler("app orientation change backstop", [weakScene] {
                _applyClientInterfaceOrientationToScene(weakScene.lock());
            }));
    }
}

void KSMainDisplaySceneManager::_applyClientInterfaceOrientationToScene(const std::shared_ptr<WKScene>& scene) {
    if (!scene || !scene->isValid() || !scene->settings() || !scene->clientSettings()) {
        return;
    }
    const std::shared_ptr<const WKSSceneSettings> settings = scene->settings();
    const TKInterfaceOrientation wanted = scene->clientSettings()->interfaceOrientation();
    if (!TKInterfaceOrientationIsValid(wanted) || wanted == settings->interfaceOrientation()) {
        return;
    }
    const bool backgrounded = settings->isBackgrounded();
    scene->updateSettingsWithTransitionBlock(
        [wanted, backgrounded](WKSMutableSceneSettings& mutableSettings) -> std::shared_ptr<WKSSceneTransitionContext> {
            mutableSettings.setInterfaceOrientation(wanted);
            if (backgrounded) {
                return nullptr;
            }
            auto context = std::make_shared<WKSSceneTransitionContext>();
            // The drawing of the turn goes with what the shell draws now.
            context->setAnimationFence(TKDrawingFence::synchronizedDrawingFence());
            return context;
        });
}

void KSMainDisplaySceneManager::_updateExternalForegroundApplicationScenesToInterfaceOrientationForce(
    TKInterfaceOrientation orientation, bool force) {
    ++_validInterfaceOrientationChangeCount;
    _validInterfaceOrientation = orientation;
    const TKInterfaceOrientation requestedLayoutOrientation = layoutOrientationOf(layoutController());
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!workspace) {
        return;
    }
    const std::weak_ptr<KSMainDisplaySceneManager> weakSelf = sharedFromThis<KSMainDisplaySceneManager>();
    workspace->requestTransitionWithOptionsBuilderValidator(
        0,
        [weakSelf](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            request->setSource(KSActivationSource::Rotation);
            request->setEventLabel(fmt::format("Device Rotation: #{} (initially to {})",
                                               self->_validInterfaceOrientationChangeCount,
                                               TKInterfaceOrientationName(self->_validInterfaceOrientation)));
        },
        [weakSelf, orientation, force, requestedLayoutOrientation](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            if (!self) {
                return false;
            }
            const auto decline = [orientation](const std::string& reason) {
                RWLogOrientationClient().log("Not updating foreground app scenes to %d (%{public}@) because %{public}@",
                                             static_cast<int>(orientation), TKInterfaceOrientationName(orientation),
                                             reason);
                return false;
            };
            if (self->_processedValidInterfaceOrientationChangeCount >= self->_validInterfaceOrientationChangeCount) {
                return decline("orientation change request is stale");
            }
            self->_processedValidInterfaceOrientationChangeCount = self->_validInterfaceOrientationChangeCount;
            if (KSWorkspaceActiveAlert() && !force) {
                return decline("an alert is active, and force wasn't requested");
            }
            const auto layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(self->layoutController());
            const TKInterfaceOrientation current = layoutOrientationOf(layout);
            const TKInterfaceOrientation wanted = self->_validInterfaceOrientation;
            const auto scenes = self->externalForegroundApplicationScenes();
            const bool anyScene = scenes && !scenes->empty();
            const bool layoutAllows = layout && layout->shouldRotateToLayoutOrientation(wanted);
            if (current != wanted && anyScene && layoutAllows) {
                const auto& context = request->applicationContext();
                const auto trellis =
                    KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings();
                if (context) {
                    context->setInterfaceOrientation(wanted);
                    context->setFencesAnimations(trellis->fencesRotation());
                    if (self->_animateGeometryChangesForExternalForegroundApplicationScenes()) {
                        context->setAnimationSettings(
                            _rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationTrellisSettings(
                                current, wanted, *trellis));
                    }
                }
                request->setTransactionProvider([](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
                    return std::make_shared<KSRotateScenesWorkspaceTransaction>(request);
                });
                RWLogOrientationClient().log("Requesting scene rotate transaction from %d to %d",
                                             static_cast<int>(current), static_cast<int>(wanted));
                return true;
            }
            if (!anyScene) {
                if (wanted != requestedLayoutOrientation && KSWorkspaceIsHomeScreenVisible()) {
                    RWLogOrientationClient().log("Requesting null layout transaction for rotation from %d to %d",
                                                 static_cast<int>(current), static_cast<int>(wanted));
                    request->setTransactionProvider(
                        [](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
                            return std::make_shared<KSRotateHomeScreenWorkspaceTransaction>(request);
                        });
                    return true;
                }
                return false;
            }
            return decline(fmt::format(
                "rotation conditions failed: requested orientation check {}, layout controller orientation validation {}",
                current == wanted ? "failed" : "passed", layoutAllows ? "passed" : "failed"));
        });
}

bool KSMainDisplaySceneManager::_animateGeometryChangesForExternalForegroundApplicationScenes() const {
    const auto scenes = externalForegroundApplicationScenes();
    if (!scenes) {
        return true;
    }
    for (const auto& scene : *scenes) {
        if (scene->settings() && scene->settings()->deviceOrientationEventsEnabled() && scene->clientSettings() &&
            scene->clientSettings()->deviceOrientationEventsEnabled()) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<SWMutableAnimationSettings> KSMainDisplaySceneManager::
    _rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationTrellisSettings(
        TKInterfaceOrientation from, TKInterfaceOrientation to, const KSTrellisSettings& settings) {
    const auto& host = KSShellServices::current().base().windowHost();
    double duration = (host ? host->windowRotationDuration() : 0) * settings.rotationSlowdownFactor();
    if (from != to && isLandscape(from) == isLandscape(to)) {
        duration *= 2;
    }
    // The default curve is always replaced by ease-in-ease-out.
    return std::make_shared<SWMutableAnimationSettings>(
        duration, 0, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut));
}
