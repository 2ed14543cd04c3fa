#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

class RWSEventFocusDeferralProperties;

// Which client gets the hardware events of a display.
//
// On the main display the shell has the focus while it says it controls it
// (setSystemAppControlsFocusOnMainDisplay); otherwise the newest running
// application process in the foreground has it, or the shell when there is
// none. On any other display the shell has it. Then deferrals apply: a
// client's events may be deferred to another client, at a priority; the
// highest priority wins and deferrals chain (a cycle is logged and stops the
// chain where it closes). A singleton of the registry; main thread only.
class RWSEventFocusManager final : public Object {
public:
    static std::shared_ptr<RWSEventFocusManager> sharedInstance();
    static std::shared_ptr<RWSEventFocusManager> sharedInstanceIfExists();

    RWSEventFocusManager() = default;

    void setSystemAppControlsFocusOnMainDisplay(bool controlsFocus);
    bool systemAppControlsFocusOnMainDisplay() const { return _systemAppControlsFocusOnMainDisplay; }

    // Defers the events of `client` to `target` at `priority`; no target ends
    // the deferral of `client` at that priority.
    void deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
        const std::shared_ptr<const RWSEventFocusDeferralProperties>& client,
        const std::shared_ptr<const RWSEventFocusDeferralProperties>& target, int priority);

    // Where the events of `client` end up: `client` itself unless deferred.
    std::shared_ptr<const RWSEventFocusDeferralProperties>
    deferralTargetForClient(const std::shared_ptr<const RWSEventFocusDeferralProperties>& client) const;
    // The render context of the shell's own that gets the events of its
    // context `contextId` (on the main display): `contextId` unless they are
    // deferred to another of the shell's contexts.
    std::uint32_t systemAppContextForEventsOfContext(std::uint32_t contextId) const;
    // The client that gets the events of a display (empty: the main display).
    std::shared_ptr<const RWSEventFocusDeferralProperties>
    focusedClientForDisplay(const std::string& displayIdentifier) const;

    // {"systemAppControlsFocusOnMainDisplay": bool, "deferrals": [{client, target, priority}]}
    Value valueForm() const;

private:
    struct Deferral {
        std::shared_ptr<const RWSEventFocusDeferralProperties> client;
        int priority;
        std::shared_ptr<const RWSEventFocusDeferralProperties> target;
    };

    // The deferral of `client` with the highest priority; nullptr when none.
    const Deferral* _topDeferralForClient(const RWSEventFocusDeferralProperties& client) const;

    bool _systemAppControlsFocusOnMainDisplay = false;
    std::vector<Deferral> _deferrals;
};
