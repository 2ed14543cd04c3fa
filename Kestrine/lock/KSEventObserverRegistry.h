#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// Publishes shell events and states to other processes as the system-wide
// notifications of kestrineservices/KSSEventObserver.h. Posts and state
// changes run on a global queue, so callers never wait for them. A registry
// singleton; called on the main thread.
class KSEventObserverRegistry final : public Object {
public:
    static std::shared_ptr<KSEventObserverRegistry> sharedInstance();

    KSEventObserverRegistry() = default;

    // Posts the event's notification, whether or not anyone listens.
    void postEventToInterestedObservers(std::string_view event);
    // Sets the state of the state's notification to 0 or 1 without posting
    // it. The state's token is registered once; a failed registration is
    // tried again on the next call.
    void setValueForState(bool value, std::string_view state);

private:
    std::map<std::string, int, std::less<>> _stateTokens;
};
