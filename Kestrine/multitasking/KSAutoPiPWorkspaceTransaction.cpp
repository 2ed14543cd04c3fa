/*
 * Picks, when constructed, the process that should go on playing in a floating window, and starts
 * that playback when the transaction begins. _decideForRequest() sets the process, entity and hide
 * reason together or leaves them all unset, and _begin() does nothing without an entity. Otherwise
 * _begin() adds a milestone that _noteStartResult() settles with the first answer, from the
 * library or the time-out. _didComplete() then lifts any hiding of the window made under the same
 * reason.
 */
#include "multitasking/KSAutoPiPWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "multitasking/KSPIPController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSAnalytics.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"

#include <algorithm>

std::string_view KSAutoPiPTransitionStyleDescription(KSAutoPiPTransitionStyle style) {
    switch (style) {
    case KSAutoPiPTransitionStyle::ZoomDown:
        return "ZoomDown";
    case KSAutoPiPTransitionStyle::FadeIn:
        return "FadeIn";
    // Leaves the switch for the final return, which also names a value outside the enumerators, so
    // the function returns text in every case.
    case KSAutoPiPTransitionStyle::Automatic:
        break;
    }
    return "Automatic";
}

namespace {

// The in-call screen, dismissed with the home button.
std::shared_ptr<KSWorkspaceAlert> inCallAlertDismissedWithHomeButton(const KSWorkspaceTransitionRequest& request) {
    // Yields null at the first missing link: no alert context, no alert to deactivate, or an alert
    // that is not a remote one. Both the in-call match and the home-button dismissal must hold, so
    // an in-call screen that leaves for another reason does not count.
    const auto& alertContext = request.alertContext();
    const auto& alert = alertContext ? alertContext->alertToDeactivate() : nullptr;
    const auto remote = alert ? std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert->alert()) : nullptr;
    return remote && remote->matchesInCallUIService() && remote->userRequestedHomeButtonDismissal() ? alert : nullptr;
}

std::shared_ptr<KSWorkspaceApplication> applicationEntity(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return std::dynamic_pointer_cast<KSWorkspaceApplication>(entity);
}

} // namespace

KSAutoPiPWorkspaceTransaction::KSAutoPiPWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSAutoPiPTransaction(std::move(request)) {
    // The request is read back through transitionRequest() because the parameter has already been
    // moved into the base class.
    _decideForRequest(*transitionRequest());
    // Starts out as the inferred style so that fadesIn() is right even if nobody sets one.
    // setTransitionStyle() can still replace it before the transaction begins.
    _transitionStyle = _inferredTransitionStyle;
}

void KSAutoPiPWorkspaceTransaction::_decideForRequest(const KSWorkspaceTransitionRequest& request) {
    // Each early return in this method leaves the entity null, which is how the rest of the class
    // knows there is nothing to float.
    if (!KSPIPController::isAutoPictureInPictureSupported()) {
        return;
    }
    const auto& context = request.applicationContext();
    // A single application force-quit from the switcher rules out the whole change, including the
    // in-call case below, since this test comes first.
    if (context && std::ranges::any_of(context->previousApplications(), [](const auto& application) {
            return application->boolForDeactivationSetting(kKSDeactivationSettingAppForceQuitFromSwitcher);
        })) {
        return;
    }
    std::shared_ptr<KSWorkspaceEntity> candidate;
    std::int32_t pid = 0;
    // The in-call screen takes precedence over any application and needs no application context.
    // The process is that of the in-call service, not of the alert, and stays 0 when that service
    // is absent.
    if (const auto inCall = inCallAlertDismissedWithHomeButton(request)) {
        candidate = inCall;
        const auto inCallService = KSShellServices::current().applications().applicationController()->inCallServiceApp();
        pid = inCallService ? inCallService->pid() : 0;
        _inferredTransitionStyle = KSAutoPiPTransitionStyle::ZoomDown;
    } else {
        if (!context) {
            return;
        }
        bool fromPreviousPrimary = false;
        // The primary role is tried first. The external inactive primary is consulted only when
        // the primary held no application, for instance when it was empty or held another kind of
        // entity.
        auto application = applicationEntity(context->previousEntityForLayoutRole(KSLayoutRole::Primary));
        if (!application) {
            application = applicationEntity(context->previousEntityForLayoutRole(KSLayoutRole::ExternalInactivePrimary));
            fromPreviousPrimary = application != nullptr;
        }
        if (!application) {
            return;
        }
        // An application that stays on screen has nothing to float; one that
        // only stays a way back (the breadcrumb) leaves the screen all the same.
        if (std::ranges::any_of(context->applications(), [&](const auto& staying) {
                // For example, an application moving from the primary to the side role is found
                // here under a role other than the breadcrumb, and the decision ends without a
                // candidate.
                return staying->layoutRole() != KSLayoutRole::Breadcrumb && staying->isAnalagousToEntity(*application);
            })) {
            return;
        }
        candidate = application;
        pid = application->application() ? application->application()->pid() : 0;
        // ZoomDown needs an application that was in the primary role itself and a change that is
        // animated. If either is lacking the window fades in instead.
        _inferredTransitionStyle = fromPreviousPrimary || context->animationDisabled()
                                       ? KSAutoPiPTransitionStyle::FadeIn
                                       : KSAutoPiPTransitionStyle::ZoomDown;
    }
    if (isAuditHistoryEnabled()) {
        _addAuditHistoryItem(LogFormat::format("Found %@", {candidate->succinctDescription()}));
    }
    // The controller is only looked up, not created. When there is none, the candidate is dropped
    // just as when the controller declines.
    const auto controller = KSShellServices::current().multitasking().pipControllerIfExists();
    if (controller && controller->shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(pid)) {
        if (isAuditHistoryEnabled()) {
            _addAuditHistoryItem("PiPController says to start!");
        }
        // These three are set only here and belong together. The entity is a copy, so the
        // transaction does not share the request's object. The reason includes this object's
        // address, so two transactions alive at once hide and reveal the window under different
        // reasons.
        _pidToPiP = pid;
        _entityToPiP = candidate->copy();
        _reason = LogFormat::format("%@-%p", {className(), static_cast<const void*>(this)});
    } else if (isAuditHistoryEnabled()) {
        _addAuditHistoryItem("PiPController is not interested.");
    }
}

KSAutoPiPTransitionStyle KSAutoPiPWorkspaceTransaction::_effectiveTransitionStyle() const {
    // Setting Automatic therefore means going back to the inferred style, not having none.
    return _transitionStyle != KSAutoPiPTransitionStyle::Automatic ? _transitionStyle : _inferredTransitionStyle;
}

void KSAutoPiPWorkspaceTransaction::_begin() {
    KSWorkspaceTransaction::_begin();
    if (!_entityToPiP) {
        if (isAuditHistoryEnabled()) {
            _addAuditHistoryItem("Nothing to PiP.");
        }
        return;
    }
    const auto controller = KSShellServices::current().multitasking().pipControllerIfExists();
    const KSAutoPiPTransitionStyle style = _effectiveTransitionStyle();
    // With an entity present the inferred style is ZoomDown or FadeIn, so anything but ZoomDown
    // means FadeIn here. Hiding has to come before the start, or the window could show before its
    // fade.
    if (style != KSAutoPiPTransitionStyle::ZoomDown) {
        controller->setPictureInPictureWindowHiddenWithReason(true, _reason);
    }
    // Added before the start is requested, because _noteStartResult() ignores an answer while this
    // milestone is not being waited for.
    addMilestone(kPiPTransitionMilestone);
    const std::weak_ptr<KSAutoPiPWorkspaceTransaction> weakSelf = sharedFromThis<KSAutoPiPWorkspaceTransaction>();
    const std::shared_ptr<DispatchQueue> queue = this->queue();
    controller->startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
        _pidToPiP, style == KSAutoPiPTransitionStyle::ZoomDown,
        [weakSelf, queue](bool success, std::optional<HGPictureInPictureErrorCode> error) {
            // The answer is passed to the transaction's queue whatever thread it arrives on, so it
            // and the time-out run one after the other. The queue is captured by itself because
            // the transaction may be gone by then.
            queue->async([weakSelf, success, error] {
                if (const auto self = weakSelf.lock()) {
                    self->_noteStartResult(success, error ? std::optional<std::int64_t>(static_cast<std::int64_t>(*error))
                                                          : std::nullopt);
                }
            });
        });
    // Nothing cancels this timer after a quick answer: it still fires, finds the milestone settled
    // and returns. The weak reference keeps it from holding the transaction alive for the full 5
    // seconds.
    queue->after(kStartTimeout, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_noteStartResult(false, std::nullopt);
        }
    });
}

void KSAutoPiPWorkspaceTransaction::_noteStartResult(bool success, std::optional<std::int64_t> libraryError) {
    // The first of the library's answer and the time-out decides.
    if (!isWaitingForMilestone(kPiPTransitionMilestone)) {
        return;
    }
    const std::string identifier = _entityToPiP->identifier().value_or("");
    if (success) {
        // The entity's identifier ends the key, so starts are counted separately for each
        // application.
        KSShellServices::current().base().analytics()->addValueForScalarKey(
            1, LogFormat::format(kShowPiPOverlayAnalyticsKeyFormat, {identifier}));
        satisfyMilestone(kPiPTransitionMilestone);
        return;
    }
    // A time-out passes no library error, so the failure carries a null cause. With an error code,
    // say 3, the cause reads "library error 3".
    const auto error = libraryError ? std::make_shared<const SWTransactionError>(
                                          SWTransactionErrorCode::Failed, "picture in picture did not start",
                                          LogFormat::format("library error %ld", {*libraryError}), nullptr)
                                    : nullptr;
    _failWithReasonDescriptionPrecipitatingError(
        kStartingPiPFailedReason, LogFormat::format("Couldn't start PiP for %@ (pid %d)", {identifier, _pidToPiP}),
        error);
}

void KSAutoPiPWorkspaceTransaction::_didComplete() {
    // A non-empty reason means that _decideForRequest() found something to float. The style is not
    // checked, so the window is revealed even if the style was changed after the start; for
    // ZoomDown nothing was hidden under this reason.
    if (!_reason.empty()) {
        if (const auto controller = KSShellServices::current().multitasking().pipControllerIfExists()) {
            controller->setPictureInPictureWindowHiddenWithReason(false, _reason);
        }
    }
    KSWorkspaceTransaction::_didComplete();
}

Value::Dictionary KSAutoPiPWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties;
    // A pid of 0 stands for none and is left out of the description.
    if (_pidToPiP > 0) {
        properties["pidToPiP"] = Value(static_cast<std::int64_t>(_pidToPiP));
    }
    if (_entityToPiP) {
        properties["entityToPiP"] = Value(_entityToPiP->succinctDescription());
    }
    properties["transitionStyle"] = Value(std::string(KSAutoPiPTransitionStyleDescription(_effectiveTransitionStyle())));
    return properties;
}
