#include "backlight/KSBacklightFactor.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSHIDServicesOrientation.h"
#include "rearward/RWSHIDUsage.h"
#include "sillwork/SWPlatform.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs the deferred unblank after the compositing commit of the same pass.
constexpr long kDeferredUnblankObserverOrder = 2000001;

constexpr float kTabletMinimumBrightnessFade = 0.5f;
constexpr float kMinimumBrightnessFade = 0.4f;

struct KSBacklightFactorState final : Object {
    float requestedFactor = -1;
    float appliedFactor = 0;
    bool blanked = false;
    bool setOnce = false;
    KSBacklightFactorCompletion pendingCompletion;
    std::shared_ptr<RunLoopTimer> fadeEndTimer;
    std::shared_ptr<RunLoopObserver> deferredUnblankObserver;
    bool hidUILocked = true;
    bool pocketTouchesExpected = false;

    ~KSBacklightFactorState() override {
        if (fadeEndTimer) {
            fadeEndTimer->invalidate();
        }
        if (deferredUnblankObserver) {
            deferredUnblankObserver->invalidate();
        }
    }
};

KSBacklightFactorState& factorState() {
    return *SharedInstance<KSBacklightFactorState>::get(
        [] { return std::make_shared<KSBacklightFactorState>(); });
}

void completeLater(KSBacklightFactorCompletion completion) {
    if (completion) {
        DispatchQueue::main()->async(std::move(completion));
    }
}

void completePendingLater(KSBacklightFactorState& state) {
    completeLater(std::exchange(state.pendingCompletion, nullptr));
}

void postDeferredUnblankCompleted() {
    NotificationCenter::defaultCenter()->post(std::string(KSHIDDeferredScreenUnblankCompleted));
}

void dropDeferredUnblankObserver(KSBacklightFactorState& state) {
    if (state.deferredUnblankObserver) {
        state.deferredUnblankObserver->invalidate();
        state.deferredUnblankObserver.reset();
    }
}

bool unblankWaitsForCommit(bool blank) {
    if (blank) {
        return false;
    }
    auto controller = KSShellServices::current().backlight().backlightControllerIfExists();
    return controller && controller->isPendingScreenUnblankAfterCACommit();
}

void passFactorToEventServer(bool permanently, bool silently, float factor, float duration) {
    // Phone-class panels take the change without the shell waiting on it.
    const bool asynchronous = SWPlatform::sharedInstance()->deviceClass() <= 1;
    if (silently) {
        asynchronous
            ? RWSHIDServicesSetBacklightFactorWithFadeDurationSilentlyAsync(factor, duration, permanently)
            : RWSHIDServicesSetBacklightFactorWithFadeDurationSilently(factor, duration, permanently);
    } else {
        asynchronous ? RWSHIDServicesSetBacklightFactorWithFadeDurationAsync(factor, duration, permanently)
                     : RWSHIDServicesSetBacklightFactorWithFadeDuration(factor, duration, permanently);
    }
}

void fadeEndTimerFired() {
    KSBacklightFactorState& state = factorState();
    state.fadeEndTimer.reset();
    completePendingLater(state);
    if (state.appliedFactor == 0) {
        KSSetScreenBlanked(true);
    }
}

} // namespace

void _KSSetBacklightFactor(bool permanently, bool silently, KSBacklightFactorCompletion completion,
                           float factor, double duration) {
    KS_ASSERT_MAIN_THREAD();
    KSBacklightFactorState& state = factorState();
    const float clamped = std::isnan(factor)
                              ? 1.0f
                              : static_cast<float>(std::max(std::min(static_cast<double>(factor), 1.0), 0.0));
    state.requestedFactor = clamped;
    completePendingLater(state);
    if (clamped == state.appliedFactor && state.setOnce) {
        completeLater(std::move(completion));
        return;
    }
    if (!state.setOnce) {
        state.setOnce = true;
        state.appliedFactor = 0;
    }
    KSLogCommon().info("%s factor,%f,duration,%f,permanently,%d,silently,%d", "_KSSetBacklightFactor",
                       clamped, duration, permanently, silently);
    passFactorToEventServer(permanently, silently, clamped, static_cast<float>(duration));
    const float previous = state.appliedFactor;
    if (previous == 0) {
        KSSetScreenBlanked(clamped == 0);
    }
    if (state.fadeEndTimer) {
        state.fadeEndTimer->invalidate();
        state.fadeEndTimer.reset();
    }
    if (clamped == 0 && duration == 0 && previous > 0) {
        KSSetScreenBlanked(true);
        completeLater(std::move(completion));
    } else {
        state.pendingCompletion = std::move(completion);
        state.fadeEndTimer = RunLoopTimer::withTimeInterval(std::max(duration, 0.0), false,
                                                            [](RunLoopTimer&) { fadeEndTimerFired(); });
        RunLoop::main().addTimerForMode(state.fadeEndTimer, RunLoopMode::Common);
    }
    state.appliedFactor = clamped;
}

void KSSetBacklightFactorWithFadeDuration(bool silently, KSBacklightFactorCompletion completion, float factor,
                                          double duration) {
    _KSSetBacklightFactor(true, silently, std::move(completion), factor, duration);
}

void KSSetBacklightFactorImmediately(bool permanently, float factor) {
    _KSSetBacklightFactor(permanently, false, nullptr, factor, 0);
}

float KSBacklightFactor() {
    return factorState().requestedFactor;
}

float KSAppliedBacklightFactor() {
    return factorState().appliedFactor;
}

void KSSetBacklightFactorPending(float factor) {
    RWSHIDServicesSetBacklightFactorPending(factor);
}

void KSSetScreenBlanked(bool blank) {
    KS_ASSERT_MAIN_THREAD();
    KSBacklightFactorState& state = factorState();
    if (unblankWaitsForCommit(blank)) {
        KSLogCommon().info("Scheduling deferred screen unblank because we're waiting for a CA commit");
        dropDeferredUnblankObserver(state);
        RWSDisplayServicesWillUnblank();
        state.deferredUnblankObserver = std::make_shared<RunLoopObserver>(
            RunLoopActivity::BeforeWaiting | RunLoopActivity::Exit, false, kDeferredUnblankObserverOrder,
            [](RunLoopObserver&, RunLoopActivities) {
                factorState().deferredUnblankObserver.reset();
                RWSDisplayServicesSetScreenBlanked(false);
                postDeferredUnblankCompleted();
            });
        RunLoop::main().addObserverForMode(state.deferredUnblankObserver, RunLoopMode::Common);
    } else {
        KSLogCommon().info("Immediately setting screen blank state to %d", blank);
        if (state.deferredUnblankObserver) {
            dropDeferredUnblankObserver(state);
            // The display must see the unblank it was promised before the blank.
            if (blank) {
                RWSDisplayServicesSetScreenBlanked(false);
            }
        }
        postDeferredUnblankCompleted();
        RWSDisplayServicesSetScreenBlanked(blank);
    }
    state.blanked = blank;
    NotificationCenter::defaultCenter()->post(std::string(KSBlankScreenStateChangeNotification));
}

bool KSScreenIsBlanked() {
    return factorState().blanked;
}

void KSSetHIDUILockedState(bool locked) {
    KSBacklightFactorState& state = factorState();
    if (state.hidUILocked != locked) {
        RWSHIDServicesSetHIDUILockedState(locked, KSProximityIsActive());
        state.hidUILocked = locked;
    }
}

void KSSetPocketTouchesExpected(bool expected) {
    KSBacklightFactorState& state = factorState();
    if (state.pocketTouchesExpected != expected) {
        RWSHIDServicesSetPocketTouchesExpected(expected);
        state.pocketTouchesExpected = expected;
    }
}

void KSSetMinimumBrightnessLevel(bool animated, float level) {
    const bool tablet = KSDeviceIsTablet();
    const float duration = animated ? (tablet ? kTabletMinimumBrightnessFade : kMinimumBrightnessFade) : 0.0f;
    RWSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(level, duration);
}

void KSSetDeviceInterfaceOrientation(TKInterfaceOrientation orientation) {
    RWSHIDServicesSetDeviceInterfaceOrientation(orientation);
}

void KSSendMenuButtonToApplication(const std::string& bundleIdentifier, pid_t pid) {
    for (const bool down : {true, false}) {
        RWSHIDKeyboardEventFields fields;
        fields.usagePage = kRWSHIDPageConsumer;
        fields.usage = kRWSHIDUsageConsumerMenu;
        fields.down = down;
        RWSHIDEventSendToApplicationWithBundleIDAndPid(
            RWSHIDEvent::keyboardEventWithTimestamp(fields, Clock::current().mediaTime()), bundleIdentifier,
            pid);
    }
}

bool KSIsScreenObscuredInPocketState(std::int64_t pocketState) {
    return (pocketState | 2) == 3;
}
