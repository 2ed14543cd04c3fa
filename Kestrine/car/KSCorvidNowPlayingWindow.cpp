#include "car/KSCorvidNowPlayingWindow.h"

#include "toolkit/TKPress.h"

void KSCorvidNowPlayingWindow::pressesEndedWithEvent(const TKPressSet& presses,
                                                     const std::shared_ptr<TKEvent>&) {
    for (const auto& press : presses) {
        if (press->type() != TKPressType::Back) {
            continue;
        }
        if (const auto delegate = corvidWindowDelegate()) {
            delegate->corvidWindowDidTriggerUnhandledBack(sharedFromThis<KSWindow>());
        }
    }
}
