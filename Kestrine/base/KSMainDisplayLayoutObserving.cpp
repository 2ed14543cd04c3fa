/*
 * Passes the main display's layouts on to a handler. It listens for one notification of the
 * default centre, drops those whose object is not the main display, and then asks the transition
 * class for the layout, so the handler is skipped when there is none.
 */
#include "base/KSMainDisplayLayoutObserving.h"

#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include "foundation/NotificationCenter.h"

#include <string>

void KSObserveMainDisplayLayouts(const std::weak_ptr<Object>& observer,
                                 std::function<void(const WKDisplayLayout& layout)> handler) {
    NotificationCenter::defaultCenter()->addObserver(
        observer, std::string(WKDisplayLayoutDidUpdateNotification), nullptr,
        [observer, handler = std::move(handler)](const Notification& notification) {
            const auto main = WKSDisplayTypeNumber::forDisplayType(WKSDisplayType::Main);
            // A notification without an object is dropped like another display's.
            if (observer.expired() || !notification.object() || !notification.object()->isEqual(*main)) {
                return;
            }
            if (const auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)) {
                handler(*layout);
            }
        });
}
