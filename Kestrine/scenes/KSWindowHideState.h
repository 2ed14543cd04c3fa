#pragma once

#include "foundation/Object.h"

#include <string>

// What the window hiding manager knows of one tracked window: whether it
// holds the window at alpha 0, and the alpha the window is to have when it
// does not.
class KSWindowHideState final : public Object {
public:
    explicit KSWindowHideState(double desiredAlpha) : _desiredAlpha(desiredAlpha) {}

    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    double desiredAlpha() const { return _desiredAlpha; }
    void setDesiredAlpha(double alpha) { _desiredAlpha = alpha; }

    // "<KSWindowHideState: hidden = YES; desiredAlpha = 1>"
    std::string description() const override;

private:
    bool _hidden = false;
    double _desiredAlpha;
};
