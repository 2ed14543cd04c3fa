#include "lock/KSAutoUnlockComposableRule.h"

#include <algorithm>

void KSAutoUnlockComposableRule::addAutoUnlockRule(const std::shared_ptr<KSAutoUnlockRule>& rule) {
    if (rule && std::find(_rules.begin(), _rules.end(), rule) == _rules.end()) {
        _rules.push_back(rule);
    }
}

void KSAutoUnlockComposableRule::removeAutoUnlockRule(const std::shared_ptr<KSAutoUnlockRule>& rule) {
    std::erase(_rules, rule);
}

bool KSAutoUnlockComposableRule::shouldAutoUnlockForSource(KSUnlockSource source) const {
    return std::any_of(_rules.begin(), _rules.end(),
                       [source](const auto& rule) { return rule->shouldAutoUnlockForSource(source); });
}
