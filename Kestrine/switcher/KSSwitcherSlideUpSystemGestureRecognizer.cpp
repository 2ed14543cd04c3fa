/*
 * Sets up the inherited pan recognizer for vertical movement alone and sends its logging to the
 * app switcher gesture log.
 */
#include "switcher/KSSwitcherSlideUpSystemGestureRecognizer.h"

#include "base/KSLog.h"

KSSwitcherSlideUpSystemGestureRecognizer::KSSwitcherSlideUpSystemGestureRecognizer(
    std::shared_ptr<const void> target, Action action)
    : KSTouchTemplatePanGestureRecognizer(std::move(target), std::move(action)) {
    _installTemplates();
    setRecognizesHorizontalPanning(false);
    setRecognizesVerticalPanning(true);
    // Negative because y grows downward, so an upward slide has a decreasing y.
    setRequiredDirectionality(-1);
}

void KSSwitcherSlideUpSystemGestureRecognizer::_installTemplates() {
    setTemplates(defaultTemplates());
}

Logger& KSSwitcherSlideUpSystemGestureRecognizer::logCategory() const {
    return KSLogSystemGestureAppSwitcher();
}
