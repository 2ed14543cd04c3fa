#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class KSFUserAuthenticationController;

// Held while something relies on the user's authentication: type 0 keeps the
// user authenticated (a revocation waits until no such assertion is held),
// type 1 marks an unlock attempt in progress. Valid from construction until
// `invalidate` or destruction.
class KSFAuthenticationAssertion final : public Object {
public:
    enum Type : std::int32_t { SustainAuthentication = 0, UnlockAttempt = 1 };

    KSFAuthenticationAssertion(std::string identifier, Type type,
                               const std::shared_ptr<KSFUserAuthenticationController>& controller);
    ~KSFAuthenticationAssertion() override;

    const std::string& identifier() const { return _identifier; }
    Type type() const { return _type; }
    bool isValid() const { return _valid; }
    void invalidate();

    // "<KSFAuthenticationAssertion: 0x...; identifier = UI unlocked; type = 0; valid = YES>"
    std::string description() const override;

private:
    const std::string _identifier;
    const Type _type;
    std::weak_ptr<KSFUserAuthenticationController> _controller;
    bool _valid = true;
};
