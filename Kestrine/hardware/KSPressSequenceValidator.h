#pragma once

#include "hardware/KSPressSequenceSettings.h"
#include "hardware/KSPressTuple.h"

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <utility>

// Judges the holds and gaps of a press sequence against its settings. A hold
// is judged for the press about to be appended (index = the sequence's
// count), a gap for the sequence's last press (index = count - 1). Bounds
// include both ends. Main thread only.
class KSPressSequenceValidator final : public Object {
public:
    // `settings` must be given.
    explicit KSPressSequenceValidator(std::shared_ptr<const KSPressSequenceSettings> settings);

    const std::shared_ptr<const KSPressSequenceSettings>& settings() const { return _settings; }

    // `endingDownEvent`: `duration` is the hold of the press that is ending;
    // otherwise it is the gap after the sequence's last press, which must exist.
    bool pressEventIsValidInSequence(const KSPressSequence& sequence, bool endingDownEvent,
                                     double duration) const;
    // The longest the next event may take: with `lastPressEventInSequenceIsDown`
    // the gap after the last press, otherwise the hold of the next press.
    double timeUntilNextPressEventIsInvalidInSequence(const KSPressSequence& sequence,
                                                      bool lastPressEventInSequenceIsDown) const;

private:
    enum class BoundMode { Defaults, Reference, Growth };
    using Bounds = std::pair<double, double>;

    BoundMode _modeForDesiredIndex(std::size_t index, bool isDownEvent) const;
    Bounds _pressDownBoundsForDesiredIndex(std::size_t index, const KSPressSequence& sequence) const;
    Bounds _pressUpBoundsForDesiredIndex(std::size_t index, const KSPressSequence& sequence) const;

    const std::shared_ptr<const KSPressSequenceSettings> _settings;
};
