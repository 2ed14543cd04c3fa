/*
 * Keeps one deactivation assertion per reason in a map, and a reason counts as held as long as its
 * entry is there. Starting and stopping go through one private method, which either acquires an
 * assertion with an optional scene filter or removes and relinquishes the one it finds. Starts of
 * the same reason are not counted, so a single stop ends it however often it was started.
 */
#include "scenes/KSKeyboardSuppressionManager.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKScene.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <cstdio>

std::shared_ptr<KSKeyboardSuppressionManager> KSKeyboardSuppressionManager::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSKeyboardSuppressionManager>();
}

std::shared_ptr<KSKeyboardSuppressionManager> KSSceneServices::keyboardSuppressionManager() {
    return _made(_keyboardSuppressionManager, &KSKeyboardSuppressionManager::create);
}

KSKeyboardSuppressionManager::~KSKeyboardSuppressionManager() {
    // Relinquishes what is still held explicitly, rather than leaving that to the release of the
    // last pointer.
    for (const auto& [reason, assertion] : _keyboardSuppressionAssertions) {
        assertion->relinquish();
    }
}

void KSKeyboardSuppressionManager::startSuppressingKeyboardWithReasonPredicate(const std::string& reason,
                                                                               Predicate predicate) {
    _setKeyboardSuppressedForReasonWithPredicate(true, reason, std::move(predicate));
}

void KSKeyboardSuppressionManager::stopSuppressingKeyboardWithReason(std::string_view reason) {
    _setKeyboardSuppressedForReasonWithPredicate(false, reason, nullptr);
}

void KSKeyboardSuppressionManager::_setKeyboardSuppressedForReasonWithPredicate(bool suppressed,
                                                                                std::string_view reason,
                                                                                Predicate predicate) {
    KS_ASSERT_MAIN_THREAD();
    const auto found = _keyboardSuppressionAssertions.find(reason);
    if (!suppressed) {
        if (found != _keyboardSuppressionAssertions.end()) {
            // The copy keeps the assertion alive past the erase. The entry goes first, so
            // isSuppressingKeyboard already answers without this reason while relinquish runs.
            const auto assertion = found->second;
            _keyboardSuppressionAssertions.erase(found);
            assertion->relinquish();
        }
        return;
    }
    // Kept here because the assignment below overwrites the map's pointer; the old assertion is
    // relinquished only after the new one is acquired, which leaves no gap.
    const auto previous = found != _keyboardSuppressionAssertions.end() ? found->second : nullptr;
    const auto assertion = std::make_shared<TKApplicationSceneDeactivationAssertion>(kDeactivationReason);
    _keyboardSuppressionAssertions[std::string(reason)] = assertion;
    TKApplicationSceneDeactivationAssertion::ScenePredicate scenePredicate;
    // Without a predicate scenePredicate stays empty as well. The wrapper answers false for a null
    // scene, since Predicate takes a reference.
    if (predicate) {
        scenePredicate = [predicate = std::move(predicate)](const std::shared_ptr<WKScene>& scene) {
            return scene && predicate(*scene);
        };
    }
    assertion->acquireWithPredicate(std::move(scenePredicate));
    if (previous) {
        previous->relinquish();
    }
}

std::string KSKeyboardSuppressionManager::description() const {
    std::string reasons;
    for (const auto& [reason, assertion] : _keyboardSuppressionAssertions) {
        reasons += (reasons.empty() ? "" : ", ") + reason;
    }
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + className() + ": " + address + "; suppression reasons: (" + reasons + ")>";
}
