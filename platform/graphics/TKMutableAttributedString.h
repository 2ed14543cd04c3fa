#pragma once

#include "graphics/TKAttributedString.h"

#include <memory>
#include <string>

// An attributed string whose attributes change over ranges. Main-thread use,
// like any mutable object shared between owners.
class TKMutableAttributedString final : public TKAttributedString {
public:
    explicit TKMutableAttributedString(std::string string, const TKTextAttributes& attributes = {});
    explicit TKMutableAttributedString(const TKAttributedString& other);

    // Over `range`, these attributes and no others.
    void setAttributesRange(const TKTextAttributes& attributes, const TKTextRange& range);
    // Over `range`, each attribute `attributes` has takes the place of the one
    // there; the others stay.
    void addAttributesRange(const TKTextAttributes& attributes, const TKTextRange& range);

    // An immutable copy.
    std::shared_ptr<const TKAttributedString> copy() const;

private:
    // Starts a run at `offset` when one does not already start there.
    void _splitRunAt(std::size_t offset);
    // Joins neighbouring runs whose attributes are equal.
    void _coalesceRuns();
};
