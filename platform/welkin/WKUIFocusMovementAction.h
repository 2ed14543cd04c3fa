#pragma once

#include "welkin/WKSAction.h"

#include <cstdint>

// An application's scene asks the host to move the focus on its display
// onwards, in a heading (bits: 1 up, 2 down, 4 left, 8 right, 16 next, 32
// previous), because nothing in the scene takes it there. It expects no answer.
class WKUIFocusMovementAction final : public WKSAction {
public:
    explicit WKUIFocusMovementAction(std::uint64_t heading) : _heading(heading) {}

    std::uint64_t heading() const { return _heading; }

private:
    const std::uint64_t _heading;
};
