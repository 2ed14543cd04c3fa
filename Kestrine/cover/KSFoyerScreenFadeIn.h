#pragma once

#include "workspace/KSBacklightChangeSource.h"
#include "workspace/KSLockSource.h"

class KSFoyerViewController;

// The screen coming on to the cover: the charging indication for the unlock
// source, then, while the screen is still off, the screen blacked out over
// the cover and faded in as the backlight comes up (the orientation locked
// meanwhile, the date brought up to now at the end). Made and owned by the
// cover's root controller. Main thread only.
class KSFoyerScreenFadeIn final {
public:
    explicit KSFoyerScreenFadeIn(KSFoyerViewController& foyer);
    KSFoyerScreenFadeIn(const KSFoyerScreenFadeIn&) = delete;
    KSFoyerScreenFadeIn& operator=(const KSFoyerScreenFadeIn&) = delete;

    // A power change (sources 20 and 21) shows the battery card while on
    // power, any other source but lift to wake (5) the charge text under the date.
    void startForSource(KSUnlockSource source);

private:
    // Nothing while a fade-in runs or before the view is loaded.
    void _startFadeInAnimationForSourceFadingToBatteryView(KSBacklightChangeSource source,
                                                           bool fadingToBatteryView);

    KSFoyerViewController& _foyer;
};
