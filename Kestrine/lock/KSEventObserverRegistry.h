#pragma once

#include "foundation/Object.h"

#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

// The key of an event descriptor that names the event.
inline constexpr std::string_view KSEventObserverRegistryEventNameKey = "EventName";

// Publishes shell events and states to other processes as the system-wide
// notifications of kestrineservices/KSSEventObserver.h. Posts and state
// changes run on a global queue, so callers never wait for them. It also
// keeps, per event, the tokens of the observers that said they follow it;
// what is posted does not depend on them. A registry singleton; called on
// the main thread.
class KSEventObserverRegistry final : public Object {
public:
    static std::shared_ptr<KSEventObserverRegistry> create();

    KSEventObserverRegistry() = default;

    // Posts the event's notification, whether or not anyone listens.
    void postEventToInterestedObservers(std::string_view event);
    // Sets the state of the state's notification to 0 or 1 without posting
    // it. The state's token is registered once; a failed registration is
    // tried again on the next call.
    void setValueForState(bool value, std::string_view state);

    // An observer starts (action 1) or stops (any other action) following
    // the event its descriptor names (a dictionary with the name under
    // KSEventObserverRegistryEventNameKey); a descriptor without a name is
    // ignored.
    void handleEventTokenAction(const Value& event, std::uint64_t token, std::int64_t action);
    void addObserverWithTokenForEvent(std::uint64_t token, const std::string& event);
    // An event nobody followed is left alone; an event keeps its (maybe empty) set.
    void removeObserverWithTokenForEvent(std::uint64_t token, const std::string& event);
    const std::map<std::string, std::set<std::uint64_t>, std::less<>>& observers() const { return _observers; }

private:
    std::map<std::string, std::set<std::uint64_t>, std::less<>> _observers;
    std::map<std::string, int, std::less<>> _stateTokens;
};
