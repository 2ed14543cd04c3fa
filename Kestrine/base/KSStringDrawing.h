#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/TKAttributedString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TKFont;
class TKGraphicsContext;
class TKLabel;

// One wrapped line of a label's text: where it starts, how wide it may be
// and the characters it holds (in UTF-16 units).
class KSLineFragment final : public Object {
public:
    static std::shared_ptr<KSLineFragment>
    fragmentWithIndexLengthLineWidth(std::uint64_t index, std::uint64_t length, double lineWidth);

    std::uint64_t index() const { return _index; }
    void setIndex(std::uint64_t index) { _index = index; }
    double lineWidth() const { return _lineWidth; }
    void setLineWidth(double width) { _lineWidth = width; }
    const TKTextRange& range() const { return _range; }
    void setRange(const TKTextRange& range) { _range = range; }

    // "<KSLineFragment 0x...; range: {0, 5}; lineWidth: 100.0>"
    std::string description() const override;

private:
    std::uint64_t _index = 0;
    double _lineWidth = 0;
    TKTextRange _range;
};

// The lines a label's text wraps into, in order.
class KSStringMetrics final : public Object {
public:
    void addFragment(const std::shared_ptr<KSLineFragment>& fragment) { _fragments.push_back(fragment); }
    std::vector<std::shared_ptr<KSLineFragment>> fragments() const { return _fragments; }
    std::size_t fragmentCount() const { return _fragments.size(); }
    auto begin() const { return _fragments.begin(); }
    auto end() const { return _fragments.end(); }

    // "<KSStringMetrics 0x...; 2 fragment(s)> (...)"
    std::string description() const override;

private:
    std::vector<std::shared_ptr<KSLineFragment>> _fragments;
};

// Baseline positioning of labels, snapped to the main screen's pixel grid.
// The y that puts a line of `lineHeight` whose baseline lies `baselineOffset`
// below the container's top (the label itself is not consulted).
double ks_yPositionForLabelWithContainerBoundsLineHeightBaselineOffsetFont(const TKLabel& label,
                                                                           const Rect& containerBounds,
                                                                           double lineHeight,
                                                                           double baselineOffset,
                                                                           const TKFont& font);
// The y that puts the first baseline `baselineOffset` below the container's top.
double ks_yPositionForLabelWithContainerBoundsBaselineOffsetFont(const TKLabel& label,
                                                                 const Rect& containerBounds,
                                                                 double baselineOffset, const TKFont& font);
// The y that puts `label`'s first baseline `baselineOffset` below the
// baseline of `labelAbove`.
double ks_yPositionForLayoutAfterLabelBaselineOffset(const TKLabel& label, const TKLabel& labelAbove,
                                                     double baselineOffset);

// The distance from a label's bottom to the baseline of its last line, as
// the label draws its text (centred vertically in its bounds).
double ks_baselineOffsetFromBottom(const TKLabel& label);

// Word wrapping of a label's text into at most as many lines as fit its
// frame and its number of lines (a label of 0 lines gets none), each line
// starting at a visible character; the first line may be narrower than the
// frame (text flowing beside an inset element). A word wider than a line is
// broken between characters.
std::shared_ptr<KSStringMetrics> stringMetricsForFirstLineWidth(const TKLabel& label, double firstLineWidth);
// Draws the label's text into the current graphics context, one line per
// fragment; the last line drawn runs to the end of the text and is cut as
// the label's line-break mode says. The context argument is not consulted.
void drawWithMetricsInContext(const TKLabel& label, const KSStringMetrics& metrics,
                              TKGraphicsContext* context);
