#pragma once

// A window whose items read against the way its knob turns adopts this beside
// its window class: the focus system's next and previous (the knob's
// rotation) then run backwards through the reading order of the window's
// items. The nudges are not changed.
class TKLinearFocusOrdering {
public:
    virtual ~TKLinearFocusOrdering() = default;
    virtual bool _reversesLinearFocusWrapping() const = 0;
};
