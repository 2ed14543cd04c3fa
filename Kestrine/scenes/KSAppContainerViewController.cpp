#include "scenes/KSAppContainerViewController.h"

void KSAppContainerViewController::setDisplayModeOptionsWithAnimationFactoryCompletion(
    std::int64_t displayMode, std::uint64_t, const std::shared_ptr<Object>&,
    std::function<void()> completion) {
    _displayMode = displayMode;
    if (completion) {
        completion();
    }
}
