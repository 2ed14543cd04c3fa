#pragma once

#include "foundation/Object.h"

#include <string>

// While it is held, the application object does not change its active
// interface orientation. It registers itself when made and unregisters when
// invalidated or destroyed, whichever comes first; invalidating twice is
// harmless. Main thread only.
class KSDisableActiveInterfaceOrientationChangeAssertion final : public Object {
public:
    // A reason is required.
    explicit KSDisableActiveInterfaceOrientationChangeAssertion(std::string reason);
    ~KSDisableActiveInterfaceOrientationChangeAssertion() override;

    const std::string& reason() const { return _reason; }
    bool isValid() const { return _valid; }
    void invalidate();

    // "<0x...: reason='...'>"
    std::string description() const override;

private:
    const std::string _reason;
    bool _valid = false;
};
