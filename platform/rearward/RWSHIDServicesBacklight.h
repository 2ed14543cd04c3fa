#pragma once

// The event server's calls for the main display's backlight factor
// (RWSBacklight), its brightness limits and auto-brightness (RWSBrightness),
// and the input hints of RWSHIDUIState. Each call is recorded in the
// server's history (RWSHistory) under the family names given. Main thread.

// Ramps the factor over `duration` seconds ("backlightFactor"). The silent
// variants post no change notification; the asynchronous ones take effect on
// the main queue, in order.
void RWSHIDServicesSetBacklightFactorWithFadeDuration(float factor, float duration, bool permanently);
void RWSHIDServicesSetBacklightFactorWithFadeDurationSilently(float factor, float duration, bool permanently);
void RWSHIDServicesSetBacklightFactorWithFadeDurationAsync(float factor, float duration, bool permanently);
void RWSHIDServicesSetBacklightFactorWithFadeDurationSilentlyAsync(float factor, float duration,
                                                                   bool permanently);
// The factor on the panel now.
float RWSHIDServicesGetBacklightFactor();
// "backlightFactorPending"
void RWSHIDServicesSetBacklightFactorPending(float factor);

// "brightnessMinimumLevel"
void RWSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(float level, float duration);
// "brightnessAutoBrightness": on when `enabled` is set, off otherwise.
void RWSHIDServicesAmbientLightSensorEnableAutoBrightness(bool enabled);
void RWSHIDServicesAmbientLightSensorDisableAutoBrightness();

// "uiLockedState"
void RWSHIDServicesSetHIDUILockedState(bool locked, bool proximityActive);
// "pocketTouchesExpected"
void RWSHIDServicesSetPocketTouchesExpected(bool expected);
