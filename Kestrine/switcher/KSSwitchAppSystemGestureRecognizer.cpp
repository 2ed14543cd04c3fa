/*
 * Restricts a template-based pan recognizer to horizontal movement and reports how far a full
 * swipe travels, taken from the main screen's bounds and the system gesture's orientation.
 */
#include "switcher/KSSwitchAppSystemGestureRecognizer.h"

#include "base/KSLog.h"
#include "base/KSSystemGestureOrientationLock.h"

#include "toolkit/TKScreen.h"

KSSwitchAppSystemGestureRecognizer::KSSwitchAppSystemGestureRecognizer(std::shared_ptr<const void> target,
                                                                       Action action)
    : KSTouchTemplatePanGestureRecognizer(std::move(target), std::move(action)) {
    setTemplates(defaultTemplates());
    setRecognizesHorizontalPanning(true);
    setRecognizesVerticalPanning(false);
}

double KSSwitchAppSystemGestureRecognizer::animationDistance() const {
    // Bounds of 768 by 1024 become 688 by 944; portrait then answers 688 and landscape 944.
    const Rect area = TKScreen::mainScreen()->bounds().insetBy(kScreenInset, kScreenInset);
    return TKInterfaceOrientationIsLandscape(KSSystemGestureInterfaceOrientation()) ? area.size.height
                                                                                     : area.size.width;
}

Logger& KSSwitchAppSystemGestureRecognizer::logCategory() const {
    return KSLogSystemGestureSwitchApp();
}
