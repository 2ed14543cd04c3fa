#include "workspace/KSWorkspacePowerFunctions.h"

#include "core/KSDefaults.h"
#include "kestrinefoundation/KSUsageDefaults.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

struct BootState {
    bool complete = false;
    // Clock starts are seconds since the reference date, 0 while stopped.
    double usageSeconds = 0;
    double usageClockStart = 0;
    double standbyClockStart = 0;
    double standbyBase = 0;
    bool trackingUsage = false;
    bool chargedPartially = false;
};

BootState& bootState() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<BootState>::get([] { return std::make_shared<BootState>(); });
}

double now() {
    return Date::now().timeIntervalSinceReferenceDate();
}

void updateUsageClock() {
    auto& state = bootState();
    if (state.trackingUsage && state.usageClockStart != 0) {
        const double time = now();
        state.usageSeconds += time - state.usageClockStart;
        state.usageClockStart = time;
    }
}

} // namespace

void KSWorkspaceNoteSystemBootComplete() {
    if (bootState().complete) {
        return;
    }
    bootState().complete = true;
    WKLogWorkspace().info("[KSWorkspace] KSWorkspaceNoteSystemBootComplete");
}

bool KSWorkspaceIsSystemBootComplete() {
    return bootState().complete;
}

void KSWorkspaceLoadUsageDefaults() {
    const auto defaults = KSDefaults::localDefaults()->usageDefaults();
    const auto standby = defaults->standbyTime();
    const auto usage = defaults->batteryUsageTime();
    if (!standby || !usage) {
        return;
    }
    auto& state = bootState();
    state.chargedPartially = defaults->hasChargedPartially();
    state.usageSeconds = *usage;
    state.usageClockStart = state.standbyClockStart = now();
    state.standbyBase = *standby;
    state.trackingUsage = true;
    defaults->clearUsageDefaults();
}

void KSWorkspaceSaveUsageDefaults() {
    updateUsageClock();
    const auto& state = bootState();
    if (state.usageSeconds <= 0 || state.standbyClockStart == 0) {
        return;
    }
    const auto defaults = KSDefaults::localDefaults()->usageDefaults();
    defaults->setStandbyTime(KSWorkspaceStandbyTime());
    defaults->setBatteryUsageTime(state.usageSeconds);
    defaults->setHasChargedPartially(state.chargedPartially);
    defaults->synchronizeDefaults();
}

void KSWorkspaceStartUsageClocks() {
    auto& state = bootState();
    if (!state.trackingUsage) {
        return;
    }
    const double time = now();
    for (double* start : {&state.usageClockStart, &state.standbyClockStart}) {
        if (*start == 0) {
            *start = time;
        }
    }
}

double KSWorkspaceUsageTime() {
    updateUsageClock();
    return bootState().usageSeconds;
}

double KSWorkspaceStandbyTime() {
    const auto& state = bootState();
    return state.standbyClockStart != 0 ? state.standbyBase + (now() - state.standbyClockStart) : 0;
}

bool KSWorkspaceIsTrackingUsage() {
    return bootState().trackingUsage;
}

bool KSWorkspaceHasChargedPartially() {
    return bootState().chargedPartially;
}

void KSWorkspaceSetHasChargedPartially(bool charged) {
    bootState().chargedPartially = charged;
}
