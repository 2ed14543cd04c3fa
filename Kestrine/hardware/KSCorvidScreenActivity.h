#pragma once

// Whether the corvid screen is active, as the hardware buttons ask it. The
// corvid screen manager registers itself when it is made.
class KSCorvidScreenActivity {
public:
    virtual ~KSCorvidScreenActivity() = default;

    virtual bool isCorvidActive() const = 0;
};
