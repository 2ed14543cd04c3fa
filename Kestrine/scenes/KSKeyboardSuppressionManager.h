#pragma once

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class WKScene;
class TKApplicationSceneDeactivationAssertion;

// Keeps applications' software keyboards away while any named reason is
// held: each reason holds a scene deactivation assertion of the scene host,
// which makes the application scenes it covers resign active, and with it
// their keyboards. A reason may narrow that to the scenes its predicate
// answers true for; a reason without a predicate covers every scene.
// A registry singleton; main thread only.
class KSKeyboardSuppressionManager final : public Object {
public:
    using Predicate = std::function<bool(const WKScene& scene)>;

    // The scene host's deactivation reason for a suppressed keyboard.
    static constexpr std::int64_t kDeactivationReason = 8;

    static std::shared_ptr<KSKeyboardSuppressionManager> create();

    KSKeyboardSuppressionManager() = default;
    ~KSKeyboardSuppressionManager() override;

    // Starting a held reason again replaces its assertion and predicate, with
    // no moment in which the reason is not in force.
    void startSuppressingKeyboardWithReasonPredicate(const std::string& reason, Predicate predicate);
    // An unknown reason changes nothing.
    void stopSuppressingKeyboardWithReason(std::string_view reason);

    bool isSuppressingKeyboard() const { return !_keyboardSuppressionAssertions.empty(); }
    bool isSuppressingKeyboardWithReason(std::string_view reason) const {
        return _keyboardSuppressionAssertions.find(reason) != _keyboardSuppressionAssertions.end();
    }

    // "<KSKeyboardSuppressionManager: 0x...; suppression reasons: (reason, ...)>"
    std::string description() const override;

private:
    void _setKeyboardSuppressedForReasonWithPredicate(bool suppressed, std::string_view reason,
                                                      Predicate predicate);

    std::map<std::string, std::shared_ptr<TKApplicationSceneDeactivationAssertion>, std::less<>>
        _keyboardSuppressionAssertions;
};
