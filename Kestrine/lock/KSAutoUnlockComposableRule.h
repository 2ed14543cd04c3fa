#pragma once

#include "lock/KSAutoUnlockRule.h"

#include "foundation/Object.h"

#include <memory>
#include <vector>

// A rule that answers true as soon as one of its member rules does. Members
// are held strongly, each at most once; an empty rule answers false.
class KSAutoUnlockComposableRule : public Object, public KSAutoUnlockRule {
public:
    void addAutoUnlockRule(const std::shared_ptr<KSAutoUnlockRule>& rule);
    void removeAutoUnlockRule(const std::shared_ptr<KSAutoUnlockRule>& rule);
    const std::vector<std::shared_ptr<KSAutoUnlockRule>>& rules() const { return _rules; }

    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;

private:
    std::vector<std::shared_ptr<KSAutoUnlockRule>> _rules;
};
