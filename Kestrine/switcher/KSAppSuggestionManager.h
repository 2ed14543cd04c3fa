#pragma once

#include "foundation/Object.h"

#include <memory>

// Follows the activity hand-over interface, and tells other processes when
// it becomes visible or is obscured. A registry singleton; main thread only.
class KSAppSuggestionManager final : public Object {
public:
    static std::shared_ptr<KSAppSuggestionManager> sharedInstance();

    KSAppSuggestionManager() = default;

    bool isHandOverUIVisible() const { return _handOverUIVisible; }
    // A change is published through the event-observer registry; the same value again changes nothing.
    void setHandOverUIVisible(bool visible);

private:
    bool _handOverUIVisible = false;
};
