#include "backlight/KSScreenManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

std::shared_ptr<KSScreenManager> KSScreenManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSScreenManager>::get([] { return std::make_shared<KSScreenManager>(); });
}

std::shared_ptr<KSScreenManager> KSScreenManager::sharedInstanceIfExists() {
    return SharedInstance<KSScreenManager>::ifExists();
}

void KSScreenManager::addConnectionHandler(const std::shared_ptr<KSScreenConnectionHandler>& handler) {
    KS_ASSERT_MAIN_THREAD();
    if (!handler) {
        return;
    }
    std::erase_if(_handlers, [&](const auto& held) { return held.expired() || held.lock() == handler; });
    _handlers.push_back(handler);
    _startObservingDisplaysIfNeeded();
    for (const auto& display : WKDisplayManager::sharedInstance()->displays()) {
        if (!display->isMainDisplay() && !_bindings.contains(display->identifier())) {
            _offerDisplay(display);
        }
    }
}

void KSScreenManager::removeConnectionHandler(const KSScreenConnectionHandler* handler) {
    std::erase_if(_handlers,
                  [&](const auto& held) { return held.expired() || held.lock().get() == handler; });
}

void KSScreenManager::displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>&,
                                                      const std::shared_ptr<WKSDisplay>& display) {
    if (display && !display->isMainDisplay() && !_bindings.contains(display->identifier())) {
        _offerDisplay(display);
    }
}

void KSScreenManager::displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>&,
                                                         const std::shared_ptr<WKSDisplay>& display) {
    if (!display) {
        return;
    }
    auto binding = _bindings.extract(display->identifier());
    if (!binding) {
        return;
    }
    if (const auto handler = binding.mapped().handler.lock()) {
        handler->screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
            sharedFromThis<KSScreenManager>(), KSScreenConnectionHandler::TearDown, binding.mapped().screen,
            binding.mapped().display);
    }
}

void KSScreenManager::_startObservingDisplaysIfNeeded() {
    if (_observingDisplays) {
        return;
    }
    _observingDisplays = true;
    WKDisplayManager::sharedInstance()->addObserver(sharedFromThis<KSScreenManager>());
}

void KSScreenManager::_offerDisplay(const std::shared_ptr<WKSDisplay>& display) {
    const auto self = sharedFromThis<KSScreenManager>();
    const auto screen = WKDisplayManager::sharedInstance()->screenForDisplay(display);
    const auto handlers = _handlers;
    for (const auto& held : handlers) {
        const auto handler = held.lock();
        if (!handler ||
            !handler->screenManagerShouldBindConnectionHandlerToScreenWithDisplay(self, screen, display)) {
            continue;
        }
        _bindings[display->identifier()] = Binding{handler, screen, display};
        handler->screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
            self, KSScreenConnectionHandler::SetUp, screen, display);
        return;
    }
}
