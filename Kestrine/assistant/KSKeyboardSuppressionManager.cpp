/*
 * Keeps keyboard suppression as a map from reason to predicate, so overlapping requests stay
 * independent and suppression ends only when the last reason is erased.
 */
#include "assistant/KSKeyboardSuppressionManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

std::shared_ptr<KSKeyboardSuppressionManager> KSKeyboardSuppressionManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSKeyboardSuppressionManager>::get(
        [] { return std::make_shared<KSKeyboardSuppressionManager>(); });
}

void KSKeyboardSuppressionManager::startSuppressingKeyboardWithReasonPredicate(const std::string& reason,
                                                                             Predicate predicate) {
    _predicatesByReason[reason] = std::move(predicate);
}

void KSKeyboardSuppressionManager::stopSuppressingKeyboardWithReason(std::string_view reason) {
    if (const auto found = _predicatesByReason.find(reason); found != _predicatesByReason.end()) {
        _predicatesByReason.erase(found);
    }
}

bool KSKeyboardSuppressionManager::isSuppressingKeyboardForScene(const WKScene& scene) const {
    // With no reasons held this is false. The empty-predicate test has to come first, because
    // calling an empty std::function throws.
    return std::ranges::any_of(_predicatesByReason,
                               [&](const auto& item) { return !item.second || item.second(scene); });
}
