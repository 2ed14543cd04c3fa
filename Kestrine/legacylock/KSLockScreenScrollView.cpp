/*
 * Logs the requested interaction state, even an unchanged one, before passing it on to the base
 * scroll view.
 */
#include "legacylock/KSLockScreenScrollView.h"

#include "kestrineservices/KSLoggingSubsystem.h"

void KSLockScreenScrollView::setUserInteractionEnabled(bool enabled) {
    KSLogCommon().info("setting lock screen scroll view interaction enabled (%d) possibly for no reason",
                       enabled ? 1 : 0);
    TKScrollView::setUserInteractionEnabled(enabled);
}
