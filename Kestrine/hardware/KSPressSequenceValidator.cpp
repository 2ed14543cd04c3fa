#include "hardware/KSPressSequenceValidator.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kGapWithoutPress =
    "KSPressSequence asked to evaluate an up event with no down event present in the sequence";

// The reference press of `index`: element `reference` when it comes before
// the index and is in the sequence.
const KSPressTuple* referencePress(const KSPressSequence& sequence, std::size_t reference,
                                   std::size_t index) {
    return reference < index && reference < sequence.size() ? sequence[reference].get() : nullptr;
}

// From the reference duration widened to the extremes of every press's
// duration, `variance` outside on both ends.
std::pair<double, double> growthBounds(const KSPressSequence& sequence, double referenceDuration,
                                       double variance,
                                       const std::function<double(const KSPressTuple&)>& duration) {
    double low = referenceDuration;
    double high = referenceDuration;
    for (const auto& tuple : sequence) {
        low = std::min(low, duration(*tuple));
        high = std::max(high, duration(*tuple));
    }
    return {low - variance, high + variance};
}

} // namespace

KSPressSequenceValidator::KSPressSequenceValidator(std::shared_ptr<const KSPressSequenceSettings> settings)
    : _settings(std::move(settings)) {
    KS_ASSERT(_settings != nullptr, "KSPressSequenceValidator must be given non nil settings");
}

KSPressSequenceValidator::BoundMode KSPressSequenceValidator::_modeForDesiredIndex(std::size_t index,
                                                                                   bool isDownEvent) const {
    const KSPressSequenceSettings& settings = *_settings;
    const std::size_t reference = isDownEvent ? settings.indexOfPressDownToUseForVarianceAndGrowth
                                              : settings.indexOfPressUpToUseForVarianceAndGrowth;
    // The last press has no gap, so gaps count one growth term more.
    const std::size_t growthTerms =
        isDownEvent ? settings.numberOfPressDownGrowthTerms : settings.numberOfPressUpGrowthTerms + 1;
    const auto signedIndex = static_cast<long long>(index);
    if (signedIndex >=
        static_cast<long long>(settings.numberOfPresses) - static_cast<long long>(growthTerms)) {
        return BoundMode::Growth;
    }
    return reference < index ? BoundMode::Reference : BoundMode::Defaults;
}

KSPressSequenceValidator::Bounds
KSPressSequenceValidator::_pressDownBoundsForDesiredIndex(std::size_t index,
                                                          const KSPressSequence& sequence) const {
    const KSPressSequenceSettings& settings = *_settings;
    const KSPressTuple* reference =
        referencePress(sequence, settings.indexOfPressDownToUseForVarianceAndGrowth, index);
    const double referenceHold = reference ? reference->durationDown() : 0;
    switch (_modeForDesiredIndex(index, true)) {
    case BoundMode::Defaults:
        return {0, settings.maxDefaultPressDownDuration};
    case BoundMode::Reference:
        return {referenceHold - settings.pressDownVariance, referenceHold + settings.pressDownVariance};
    case BoundMode::Growth:
        return growthBounds(sequence, referenceHold, settings.pressDownVariance,
                            [](const KSPressTuple& tuple) { return tuple.durationDown(); });
    }
    return {0, 0};
}

KSPressSequenceValidator::Bounds
KSPressSequenceValidator::_pressUpBoundsForDesiredIndex(std::size_t index,
                                                        const KSPressSequence& sequence) const {
    const KSPressSequenceSettings& settings = *_settings;
    const KSPressTuple* reference =
        referencePress(sequence, settings.indexOfPressUpToUseForVarianceAndGrowth, index);
    const double referenceGap = reference ? reference->durationUp() : 0;
    switch (_modeForDesiredIndex(index, false)) {
    case BoundMode::Defaults: {
        double upper = settings.maxDefaultPressUpDuration;
        if (settings.maxDownToDownDuration != -1) {
            const double hold = index < sequence.size() ? sequence[index]->durationDown() : 0;
            upper = std::min(upper, settings.maxDownToDownDuration - hold);
        }
        return {0, upper};
    }
    case BoundMode::Reference:
        return {referenceGap - settings.pressUpVariance, referenceGap + settings.pressUpVariance};
    case BoundMode::Growth:
        return growthBounds(sequence, referenceGap, settings.pressUpVariance,
                            [](const KSPressTuple& tuple) { return tuple.durationUp(); });
    }
    return {0, 0};
}

bool KSPressSequenceValidator::pressEventIsValidInSequence(const KSPressSequence& sequence,
                                                           bool endingDownEvent, double duration) const {
    Bounds bounds;
    if (endingDownEvent) {
        bounds = _pressDownBoundsForDesiredIndex(sequence.size(), sequence);
    } else {
        KS_ASSERT(!sequence.empty(), kGapWithoutPress);
        bounds = _pressUpBoundsForDesiredIndex(sequence.size() - 1, sequence);
    }
    return bounds.first <= duration && duration <= bounds.second;
}

double KSPressSequenceValidator::timeUntilNextPressEventIsInvalidInSequence(
    const KSPressSequence& sequence, bool lastPressEventInSequenceIsDown) const {
    if (lastPressEventInSequenceIsDown) {
        KS_ASSERT(!sequence.empty(), kGapWithoutPress);
        return _pressUpBoundsForDesiredIndex(sequence.size() - 1, sequence).second;
    }
    return _pressDownBoundsForDesiredIndex(sequence.size(), sequence).second;
}
