/*
 * Pairs connected displays with their screens and routes them to handlers through two maps, both
 * keyed by display identifier. Entries come from the scan in _init or from a connect notification,
 * and go when a disconnect notification is traced back to a registered screen. Binding happens in
 * one method, reached both when a display connects and when a handler is added. Handlers are
 * called back while the manager is at work, so the loops that call them run over copies, and a
 * binding is recorded before its setup call and dropped before its teardown call.
 */
#include "backlight/KSScreenManager.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWLogCategories.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Gives the handler's type name and address for the logs. typeid on a reference to a polymorphic
// class yields the dynamic type, so two handlers of different classes can be told apart.
std::string handlerDescription(const KSScreenConnectionHandler& handler) {
    return LogFormat::format("<%@:%p>",
                             {Object::demangledName(typeid(handler)), static_cast<const void*>(&handler)});
}

} // namespace

std::shared_ptr<KSScreenManager> KSScreenManager::create() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<KSScreenManager>();
    // Kept out of the constructor because _init registers the manager through sharedFromThis,
    // which needs the owning shared pointer that make_shared has just returned.
    manager->_init();
    return manager;
}

std::shared_ptr<KSScreenManager> KSBacklightServices::screenManager() {
    return _made(_screenManager, &KSScreenManager::create);
}

// Nothing is bound here, since no handler has been added yet. The displays found wait in
// _displayToScreenMap until addConnectionHandler offers them. One that has no screen is skipped.
void KSScreenManager::_init() {
    const auto displays = WKDisplayManager::sharedInstance();
    for (const auto& display : displays->displays()) {
        if (const auto screen = displays->screenForDisplay(display)) {
            RWLogDisplay().log("registering display=%{public}@ to screen=%{public}@ on init",
                               display->description(), screen->description());
            _displayToScreenMap[display->identifier()] = Registration{display, screen};
        }
    }
    displays->addObserver(sharedFromThis<KSScreenManager>());
}

void KSScreenManager::addConnectionHandler(const std::shared_ptr<KSScreenConnectionHandler>& handler) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(handler);
    // Handlers are compared by pointer. A repeated add returns before the offering below, so it
    // can't be used to have unbound displays offered again.
    if (std::ranges::find(_handlers, handler) != _handlers.end()) {
        return;
    }
    _handlers.push_back(handler);
    // Copied out before any handler is called: a handler may call back into the manager and change
    // the maps, which could invalidate the iteration. The copies also keep display and screen
    // alive. With displays A and B registered and A bound, just B is collected.
    std::vector<Registration> unbound;
    for (const auto& [identifier, registration] : _displayToScreenMap) {
        if (!_displayToHandlerMap.contains(identifier)) {
            unbound.push_back(registration);
        }
    }
    for (const auto& registration : unbound) {
        _updateHandlerForConnectionToScreenWithDisplay(registration.screen, registration.display);
    }
}

void KSScreenManager::displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                                      const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    // A null display and a display without a screen end the same way: an error is logged and
    // nothing is registered.
    const auto screen = display ? manager->screenForDisplay(display) : nullptr;
    if (!screen) {
        RWLogDisplay().error("got a connect notification without a screen");
        return;
    }
    _screenDidConnect(screen, display);
}

void KSScreenManager::displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>&,
                                                         const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    // The screen is taken from the manager's own registration, not asked of the display manager,
    // which may no longer have one for a display that is going away.
    const auto known = display ? _displayToScreenMap.find(display->identifier()) : _displayToScreenMap.end();
    if (known == _displayToScreenMap.end()) {
        RWLogDisplay().error("got a disconnect notification without a screen");
        return;
    }
    _screenDidDisconnect(known->second.screen);
}

void KSScreenManager::_screenDidConnect(const std::shared_ptr<TKScreen>& screen,
                                        const std::shared_ptr<WKSDisplay>& display) {
    // A repeated notice with the same display and the same screen matches neither branch below and
    // changes nothing.
    const auto known = _displayToScreenMap.find(display->identifier());
    if (known == _displayToScreenMap.end()) {
        // The notifications come from outside: a screen seen twice is reported, not fatal.
        for (const auto& [identifier, registration] : _displayToScreenMap) {
            // The fault doesn't stop the registration that follows, so one screen can stand under
            // two identifiers. _screenDidDisconnect allows for that by searching the whole map.
            if (registration.screen == screen) {
                RWLogDisplay().fault(
                    "got a connect notification for a screen that I already thought was connected "
                    "with a different display : screen=%@ previousDisplay=%@ newDisplay=%@",
                    screen->description(), registration.display->description(), display->description());
            }
        }
        RWLogDisplay().log("registering display=%{public}@ to screen=%{public}@ on connect",
                           display->description(), screen->description());
        _displayToScreenMap[display->identifier()] = Registration{display, screen};
        // Called after the registration is stored, so a handler that calls back finds the display
        // known.
        _updateHandlerForConnectionToScreenWithDisplay(screen, display);
    } else if (known->second.screen != screen) {
        // The earlier pairing stays: neither the map nor the bound handler is touched.
        RWLogDisplay().fault(
            "got a connect notification for a screen when I already had a screen for the same "
            "display : previousScreen=%@ newScreen=%@ display=%@",
            known->second.screen->description(), screen->description(), display->description());
    }
}

void KSScreenManager::_screenDidDisconnect(std::shared_ptr<TKScreen> screen) {
    // Holds display and handler alive between the removal of their map entries and the teardown
    // call.
    struct Teardown {
        Registration registration;
        std::shared_ptr<KSScreenConnectionHandler> handler;
    };
    std::vector<Teardown> pending;
    for (auto entry = _displayToScreenMap.begin(); entry != _displayToScreenMap.end();) {
        if (entry->second.screen != screen) {
            ++entry;
            continue;
        }
        RWLogDisplay().log("unregistering display=%{public}@ for screen=%{public}@ on disconnect",
                           entry->second.display->description(), screen->description());
        // extract gives an empty node for a display that no handler had claimed. Such a display is
        // forgotten without a teardown call.
        if (auto bound = _displayToHandlerMap.extract(entry->first)) {
            pending.push_back(Teardown{entry->second, std::move(bound.mapped())});
        }
        // erase returns the following entry, which lets the loop go on after a removal. The
        // registration was copied into pending before this.
        entry = _displayToScreenMap.erase(entry);
    }
    // The handlers hear of the teardown once the manager has forgotten the displays.
    const auto self = sharedFromThis<KSScreenManager>();
    for (const auto& teardown : pending) {
        RWLogDisplay().log(
            "calling teardown with display=%{public}@ for screen=%{public}@ : handler=%{public}@",
            teardown.registration.display->description(), screen->description(),
            handlerDescription(*teardown.handler));
        teardown.handler->screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
            self, KSScreenConnectionHandler::TearDown, screen, teardown.registration.display);
    }
}

void KSScreenManager::_updateHandlerForConnectionToScreenWithDisplay(
    const std::shared_ptr<TKScreen>& screen, const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(screen);
    KS_PARAMETER_ASSERT(display);
    // An existing binding stands, whoever made it. This also covers a display that was bound by a
    // nested call while addConnectionHandler worked through its list.
    if (_displayToHandlerMap.contains(display->identifier())) {
        return;
    }
    const auto self = sharedFromThis<KSScreenManager>();
    // A handler may add another one from inside these calls, and growing _handlers would
    // invalidate the loop. The newcomer isn't asked in this pass; its own addConnectionHandler
    // call offers it the unbound displays.
    const auto handlers = _handlers;
    for (const auto& handler : handlers) {
        // Order decides. With three handlers of which the second accepts, the first has declined
        // and the third isn't asked.
        if (!handler->screenManagerShouldBindConnectionHandlerToScreenWithDisplay(self, screen, display)) {
            continue;
        }
        RWLogDisplay().log("binding display=%{public}@ to handler=%{public}@", display->description(),
                           handlerDescription(*handler));
        // Recorded before SetUp is sent, so that a nested call made during setup finds the display
        // taken and doesn't bind it a second time.
        _displayToHandlerMap[display->identifier()] = handler;
        RWLogDisplay().log("calling setup with display=%{public}@ for screen=%{public}@ : handler=%{public}@",
                           display->description(), screen->description(), handlerDescription(*handler));
        handler->screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
            self, KSScreenConnectionHandler::SetUp, screen, display);
        return;
    }
}
