#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KSSteppedAnimationTimingFunction;
class SWAnimationSettings;
class TKMediaTimingFunction;

// Named timing curves, each confined to a part of an interactive transition,
// read at the transition's current overall percentage. For transitions that
// compute their values themselves. Main thread only.
class KSSteppedAnimationTimingFunctionCalculator final : public Object {
public:
    // Over the whole transition. A name already used is replaced.
    void addTimingFunctionWithName(const std::shared_ptr<const TKMediaTimingFunction>& timingFunction,
                                   const std::string& name);
    // `start` must be below `end`.
    void addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(
        const std::shared_ptr<const TKMediaTimingFunction>& timingFunction, const std::string& name, double start,
        double end);
    // The settings' curve, from their delay to their duration (both fractions of the whole).
    void addTimingFunctionWithNameFromNormalizedAnimationSettings(const std::string& name,
                                                                  const SWAnimationSettings& settings);

    // In the order of the names.
    std::vector<std::string> timingFunctionNames() const;

    double percentComplete() const { return _percentComplete; }
    // Clamped to 0...1.
    void setPercentComplete(double percentComplete);

    // An unknown name is refused with a logged error and answers 0.
    double valueForFunctionWithName(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const KSSteppedAnimationTimingFunction>> _functionsByName;
    double _percentComplete = 0;
};
