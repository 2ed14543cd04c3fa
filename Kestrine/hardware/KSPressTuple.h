#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <memory>
#include <vector>

// One press of a hardware button: how long it was held and how long the
// button then stayed up until the next press (0 while not yet known).
// Durations in seconds. Main thread only.
class KSPressTuple final : public Object, public SWDescriptionProviding {
public:
    KSPressTuple(double durationDown, double durationUp)
        : _durationDown(durationDown), _durationUp(durationUp) {}

    double durationDown() const { return _durationDown; }
    void setDurationDown(double duration) { _durationDown = duration; }
    double durationUp() const { return _durationUp; }
    void setDurationUp(double duration) { _durationUp = duration; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    double _durationDown;
    double _durationUp;
};

// The presses of one sequence, in order.
using KSPressSequence = std::vector<std::shared_ptr<KSPressTuple>>;
