#pragma once

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class WKScene;

// Keeps the software keyboard suppressed while any reason is held. A reason
// may narrow the suppression to the scenes its predicate answers YES for; a
// reason without a predicate suppresses the keyboard in every scene. A
// registry singleton; main thread only.
class KSKeyboardSuppressionManager final : public Object {
public:
    using Predicate = std::function<bool(const WKScene& scene)>;

    static std::shared_ptr<KSKeyboardSuppressionManager> sharedInstance();

    KSKeyboardSuppressionManager() = default;

    // Starting a held reason again replaces its predicate.
    void startSuppressingKeyboardWithReasonPredicate(const std::string& reason, Predicate predicate);
    // An unknown reason changes nothing.
    void stopSuppressingKeyboardWithReason(std::string_view reason);

    bool isSuppressingKeyboard() const { return !_predicatesByReason.empty(); }
    bool isSuppressingKeyboardWithReason(std::string_view reason) const {
        return _predicatesByReason.find(reason) != _predicatesByReason.end();
    }
    // Whether any reason held suppresses the keyboard in `scene`.
    bool isSuppressingKeyboardForScene(const WKScene& scene) const;

private:
    std::map<std::string, Predicate, std::less<>> _predicatesByReason;
};
