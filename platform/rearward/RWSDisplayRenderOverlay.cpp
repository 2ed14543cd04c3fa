/*
 * Takes an overlay through its phases: created, presented, dismissing, dismissed. Each request is
 * recorded, checked against the phase, and then reported to the registry, which also answers the
 * static lookups. A dismissal with time left finishes from a main run loop timer, any other within
 * the call.
 */
#include "rearward/RWSDisplayRenderOverlay.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSDisplayRenderOverlayDismissAction.h"
#include "rearward/RWSRecordRequest.h"
#include "rearward/RWSRenderOverlayRegistry.h"

#include "welkin/WKSDisplay.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Logger.h"

#include <algorithm>

RWSDisplayRenderOverlay::RWSDisplayRenderOverlay(const RWSDisplayRenderOverlayDescriptor& descriptor)
    : _descriptor(descriptor) {}

std::shared_ptr<RWSDisplayRenderOverlay>
RWSDisplayRenderOverlay::existingOverlayForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    return RWSRenderOverlayRegistry::sharedInstance()->existingOverlayForDisplay(display);
}

std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>>
RWSDisplayRenderOverlay::pendingDismissActions() {
    return RWSRenderOverlayRegistry::sharedInstance()->pendingDismissActions();
}

void RWSDisplayRenderOverlay::present() {
    KS_ASSERT_MAIN_THREAD();
    // Recorded before the phase check, so refused requests appear in the history too.
    RWSRecordRequest("overlayPresent", _descriptor.valueForm());
    if (_phase != Phase::Created) {
        RWLogDisplay().error("Refusing to present %@ again", description());
        return;
    }
    _phase = Phase::Presented;
    RWLogDisplay().info("Presenting %@", description());
    RWSRenderOverlayRegistry::sharedInstance()->_overlayDidPresent(sharedFromThis<RWSDisplayRenderOverlay>());
}

// Stricter than isPresented(), which is also true while dismissing. A second dismissal during the
// fade is refused here, so it cannot start a second timer.
bool RWSDisplayRenderOverlay::_isPresentedFor(const char* operation) const {
    if (_phase == Phase::Presented) {
        return true;
    }
    RWLogDisplay().error("Refusing to %s %@: it is not presented", operation, description());
    return false;
}

void RWSDisplayRenderOverlay::freeze() {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("overlayFreeze", Value{{"name", name()}});
    // Freezing a frozen overlay returns quietly: the request is recorded, but the registry is told
    // only once.
    if (!_isPresentedFor("freeze") || _frozen) {
        return;
    }
    _frozen = true;
    RWSRenderOverlayRegistry::sharedInstance()->_overlayDidFreeze();
}

void RWSDisplayRenderOverlay::dismissWithAnimation(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    KS_ASSERT_MAIN_THREAD();
    // Without settings both values are 0, which takes the immediate path below.
    const TimeInterval duration = settings ? settings->duration() : 0;
    const TimeInterval delay = settings ? settings->delay() : 0;
    RWSRecordRequest("overlayDismiss", Value{{"name", name()}, {"duration", duration}, {"delay", delay}});
    if (!_isPresentedFor("dismiss")) {
        return;
    }
    // The phase changes before the registry is told, so the overlay already reads as dismissing
    // during that call.
    _phase = Phase::Dismissing;
    RWLogDisplay().info("Dismissing %@ over %f s", description(), duration);
    RWSRenderOverlayRegistry::sharedInstance()->_overlayWillDismiss();
    // A negative delay means the fade began already.
    const TimeInterval remaining = std::max(0.0, delay + duration);
    // A delay of 0.1 and a duration of 0.4 leave 0.5 s; a delay of -0.2 leaves 0.2 s. A delay of
    // -0.5 would give -0.1, is raised to 0 and finishes now.
    if (remaining <= 0) {
        _finishDismissal();
        return;
    }
    // The block holds a strong reference, so the overlay lives until its fade ends even if the
    // caller drops it.
    RunLoop::main().addTimerForMode(
        RunLoopTimer::withTimeInterval(
            remaining, false,
            [self = sharedFromThis<RWSDisplayRenderOverlay>()](RunLoopTimer&) { self->_finishDismissal(); }),
        RunLoopMode::Common);
}

void RWSDisplayRenderOverlay::_finishDismissal() {
    _phase = Phase::Dismissed;
    RWSRecordRequest("overlayDismissed", Value{{"name", name()}});
    // Asks only for an existing registry, so that finishing a dismissal does not create one.
    if (std::shared_ptr<RWSRenderOverlayRegistry> registry =
            RWSRenderOverlayRegistry::sharedInstanceIfExists()) {
        registry->_overlayDidFinishDismissal(this);
    }
}

// Sets the phase directly instead of going through present(), so a restored overlay adds no
// "overlayPresent" record and does not notify the registry. It can then be frozen or dismissed
// like any other.
void RWSDisplayRenderOverlay::_restoreFrozen(bool frozen) {
    _phase = Phase::Presented;
    _frozen = frozen;
}

Value RWSDisplayRenderOverlay::valueForm() const {
    Value form = _descriptor.valueForm();
    form.set("frozen", _frozen);
    return form;
}

std::string RWSDisplayRenderOverlay::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(name(), "name");
    builder.appendStringWithName(display()->identifier(), "display");
    builder.appendBoolWithName(isPresented(), "presented");
    builder.appendBoolWithName(_frozen, "frozen");
    return builder.build();
}
