#include "car/KSCorvidNowPlayingWindow.h"

#include "toolkit/TKPress.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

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

std::shared_ptr<WKSceneHostManager> KSCorvidNowPlayingWindow::contextHostManager() const {
    if (!scene()) {
        return nullptr;
    }
    const auto found = WKSceneManager::sharedInstance()->sceneWithIdentifier(scene()->identifier());
    return found ? found->hostManager() : nullptr;
}
