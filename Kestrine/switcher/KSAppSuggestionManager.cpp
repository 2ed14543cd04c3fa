#include "switcher/KSAppSuggestionManager.h"

#include "lock/KSEventObserverRegistry.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSSEventObserver.h"

std::shared_ptr<KSAppSuggestionManager> KSAppSuggestionManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSAppSuggestionManager>::get(
        [] { return std::make_shared<KSAppSuggestionManager>(); });
}

void KSAppSuggestionManager::setHandOverUIVisible(bool visible) {
    if (visible == _handOverUIVisible) {
        return;
    }
    _handOverUIVisible = visible;
    const auto registry = KSEventObserverRegistry::sharedInstance();
    registry->setValueForState(visible, KSSEventObserverStatePellisUIIsVisible);
    registry->postEventToInterestedObservers(visible ? KSSEventObserverEventPellisUIBecameVisible
                                                     : KSSEventObserverEventPellisUIWasObscured);
}
