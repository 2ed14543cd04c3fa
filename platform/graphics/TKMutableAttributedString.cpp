/*
 * Edits attributes over ranges of a string held as a list of runs. Both setters first split runs
 * at the two ends of the range, so that each run lies wholly inside or outside it, then change the
 * inside runs and join equal neighbours again. The text itself is not touched here.
 */
#include "graphics/TKMutableAttributedString.h"

#include <algorithm>
#include <utility>

TKMutableAttributedString::TKMutableAttributedString(std::string string, const TKTextAttributes& attributes)
    : TKAttributedString(std::move(string), attributes) {}

TKMutableAttributedString::TKMutableAttributedString(const TKAttributedString& other)
    : TKAttributedString(other) {}

void TKMutableAttributedString::setAttributesRange(const TKTextAttributes& attributes,
                                                   const TKTextRange& range) {
    _checkRange(range);
    // An empty range at the end of the string has no run starting there, so the search below would
    // find nothing to write to.
    if (range.length == 0) {
        return;
    }
    _splitRunAt(range.location);
    _splitRunAt(range.end());
    auto first = std::find_if(_runs.begin(), _runs.end(),
                              [&](const Run& run) { return run.range.location == range.location; });
    auto last =
        std::find_if(first, _runs.end(), [&](const Run& run) { return run.range.location == range.end(); });
    // The first run inside is stretched over the whole range and the others inside are erased.
    // When the range reaches the end of the string, `last` is the end of the list.
    first->range = range;
    first->attributes = attributes;
    _runs.erase(first + 1, last);
    _coalesceRuns();
}

void TKMutableAttributedString::addAttributesRange(const TKTextAttributes& attributes,
                                                   const TKTextRange& range) {
    _checkRange(range);
    _splitRunAt(range.location);
    _splitRunAt(range.end());
    for (Run& run : _runs) {
        if (run.range.location >= range.location && run.range.end() <= range.end()) {
            run.attributes = run.attributes.mergedWith(attributes);
        }
    }
    _coalesceRuns();
}

std::shared_ptr<const TKAttributedString> TKMutableAttributedString::copy() const {
    // The cast selects the base class's copy constructor, so the result is a plain attributed
    // string without the setters.
    return std::make_shared<const TKAttributedString>(static_cast<const TKAttributedString&>(*this));
}

void TKMutableAttributedString::_splitRunAt(std::size_t offset) {
    // Both comparisons are strict, so an offset on a run's border or at the end of the string
    // splits nothing.
    auto run = std::find_if(_runs.begin(), _runs.end(), [&](const Run& candidate) {
        return candidate.range.location < offset && offset < candidate.range.end();
    });
    if (run == _runs.end()) {
        return;
    }
    // The tail is built before the run is shortened, because it needs the old end. Splitting
    // location 2, length 6 at offset 5 leaves length 3 and adds location 5, length 3.
    Run tail{{offset, run->range.end() - offset}, run->attributes};
    run->range.length = offset - run->range.location;
    _runs.insert(run + 1, std::move(tail));
}

void TKMutableAttributedString::_coalesceRuns() {
    std::vector<Run> joined;
    for (Run& run : _runs) {
        if (!joined.empty() && joined.back().attributes == run.attributes) {
            joined.back().range.length += run.range.length;
        } else {
            joined.push_back(std::move(run));
        }
    }
    _runs = std::move(joined);
}
