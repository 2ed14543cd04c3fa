#pragma once

#include <string>

// A range of window levels, both ends included in the value; the window
// hiding manager hides only the levels strictly between them. Valid when
// start <= end (so never with a bound that is not a number); the empty range
// is (0, -1).
struct KSWindowLevelRange {
    double start = 0;
    double end = -1;

    static KSWindowLevelRange empty() { return {}; }

    bool isValid() const { return start <= end; }
    // Whether `level` lies strictly inside a valid range.
    bool containsLevelExclusively(double level) const { return isValid() && start < level && level < end; }
    // The smallest range covering both; an invalid range adds nothing.
    KSWindowLevelRange unionWith(const KSWindowLevelRange& other) const;

    // "(10, 20)", the bounds rounded to whole levels.
    std::string description() const;

    friend bool operator==(const KSWindowLevelRange&, const KSWindowLevelRange&) = default;
};
