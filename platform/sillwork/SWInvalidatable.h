#pragma once

// Something that holds a registration or a claim until it is invalidated.
// Invalidating twice is harmless.
class SWInvalidatable {
public:
    virtual ~SWInvalidatable() = default;
    virtual void invalidate() = 0;
};
