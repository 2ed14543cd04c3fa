#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the SIM PIN and PUK entry views do for the SIM lock manager and their alert.
class KSSIMLockEntryViewInterface {
public:
    virtual ~KSSIMLockEntryViewInterface() = default;
    // The view's text for `key`, in its language.
    virtual std::string localizedStringWithKey(std::string_view key) const = 0;
    virtual std::optional<std::string> titleText() const = 0;
    virtual std::optional<std::string> label() const = 0;
    // Asks for the code.
    virtual void setupCurrentLockAttemptState() = 0;
    // Waits for the telephony server's answer.
    virtual void setupUnlockAttemptState() = 0;
    virtual void setupFailureState() = 0;
    virtual void setupSuccess() = 0;
};
