#pragma once

#include <memory>

class KSFoyerEvent;

// A participant that takes cover events.
class KSFoyerEventHandling {
public:
    virtual ~KSFoyerEventHandling() = default;

    // true when the participant handled the event (which ends the routing of a consumable one).
    virtual bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) = 0;
    // Asked ahead of any press: true when the participant would handle this
    // button event if it were offered (a home press then goes to the cover's
    // content instead of unlocking).
    virtual bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const = 0;
};
