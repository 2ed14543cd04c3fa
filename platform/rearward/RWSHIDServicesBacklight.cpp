/*
 * Free functions that forward backlight, brightness and input-state requests to the shared objects
 * that hold the state. The setters first record the request with its arguments, then apply it, so
 * the history has the request even before an asynchronous change takes effect. The four factor
 * setters differ only in two flags and share one helper. Reading the factor leaves no record.
 */
#include "rearward/RWSHIDServicesBacklight.h"

#include "rearward/RWSBacklight.h"
#include "rearward/RWSBrightness.h"
#include "rearward/RWSHIDUIState.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"

namespace {

// Named values in place of another bool, since the helper already takes two adjacent ones that are
// easy to swap at a call site.
enum class Delivery { Synchronous, Asynchronous };

// Common path of the four public factor setters. The silent and asynchronous choices are
// independent, which gives the four combinations.
void setBacklightFactor(float factor, float duration, bool permanently, bool silently, Delivery delivery) {
    KS_ASSERT_MAIN_THREAD();
    const bool async = delivery == Delivery::Asynchronous;
    // The record carries all five inputs, so a reader of the history can tell which of the four
    // variants was called.
    RWSRecordRequest("backlightFactor", Value{{"factor", factor},
                                              {"duration", duration},
                                              {"permanently", permanently},
                                              {"silently", silently},
                                              {"async", async}});
    // The same change value serves both paths; only the time it takes effect differs.
    const RWSBacklight::Change change{factor, duration, permanently, silently};
    if (async) {
        RWSBacklight::sharedInstance()->setFactorAsync(change);
    } else {
        RWSBacklight::sharedInstance()->setFactor(change);
    }
}

} // namespace

void RWSHIDServicesSetBacklightFactorWithFadeDuration(float factor, float duration, bool permanently) {
    setBacklightFactor(factor, duration, permanently, false, Delivery::Synchronous);
}

void RWSHIDServicesSetBacklightFactorWithFadeDurationSilently(float factor, float duration,
                                                              bool permanently) {
    setBacklightFactor(factor, duration, permanently, true, Delivery::Synchronous);
}

void RWSHIDServicesSetBacklightFactorWithFadeDurationAsync(float factor, float duration, bool permanently) {
    setBacklightFactor(factor, duration, permanently, false, Delivery::Asynchronous);
}

void RWSHIDServicesSetBacklightFactorWithFadeDurationSilentlyAsync(float factor, float duration,
                                                                   bool permanently) {
    setBacklightFactor(factor, duration, permanently, true, Delivery::Asynchronous);
}

float RWSHIDServicesGetBacklightFactor() {
    KS_ASSERT_MAIN_THREAD();
    return RWSBacklight::sharedInstance()->factor();
}

// Goes to the pending factor through its own setter and under its own request name, so a history
// search for exactly \"backlightFactor\" does not return it, while a prefix search does.
void RWSHIDServicesSetBacklightFactorPending(float factor) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("backlightFactorPending", Value{{"factor", factor}});
    RWSBacklight::sharedInstance()->setPendingFactor(factor);
}

void RWSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(float level, float duration) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("brightnessMinimumLevel", Value{{"level", level}, {"duration", duration}});
    RWSBrightness::sharedInstance()->setMinimumLevel(level);
}

void RWSHIDServicesAmbientLightSensorEnableAutoBrightness(bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("brightnessAutoBrightness", Value{{"enabled", enabled}});
    RWSBrightness::sharedInstance()->setAutoBrightnessEnabled(enabled);
}

void RWSHIDServicesAmbientLightSensorDisableAutoBrightness() {
    // Delegating means the thread check and the record happen once, in the callee. The history
    // shows \"brightnessAutoBrightness\" with enabled false, the same as a direct call with false.
    RWSHIDServicesAmbientLightSensorEnableAutoBrightness(false);
}

void RWSHIDServicesSetHIDUILockedState(bool locked, bool proximityActive) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("uiLockedState", Value{{"locked", locked}, {"proximityActive", proximityActive}});
    // Both flags are replaced together, so an unlock also overwrites the proximity state stored by
    // the preceding lock.
    RWSHIDUIState::sharedInstance()->setUILocked(locked, proximityActive);
}

void RWSHIDServicesSetPocketTouchesExpected(bool expected) {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("pocketTouchesExpected", Value{{"expected", expected}});
    RWSHIDUIState::sharedInstance()->setPocketTouchesExpected(expected);
}
