#pragma once

#include "toolkit/TKLayoutGuide.h"

#include <memory>
#include <vector>

// A place focus can move onto that hands it on at once: moving onto an
// enabled guide focuses the first of its preferred focus environments that
// can take the focus. A disabled guide, or one none of whose environments can
// take the focus, is passed over as if it were not there. The environments
// are held weakly. Enabled unless set otherwise. Main thread only.
class TKFocusGuide final : public TKLayoutGuide {
public:
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    std::vector<std::shared_ptr<TKView>> preferredFocusEnvironments() const;
    void setPreferredFocusEnvironments(const std::vector<std::shared_ptr<TKView>>& environments);
    // The first environment; setting it leaves that one view (none clears them).
    std::shared_ptr<TKView> preferredFocusedView() const;
    void setPreferredFocusedView(const std::shared_ptr<TKView>& view);

private:
    bool _enabled = true;
    std::vector<std::weak_ptr<TKView>> _preferredFocusEnvironments;
};
