#pragma once

#include "icons/KSIconLabelImageParameters.h"

#include <cstddef>
#include <memory>

// Label and legibility images are shared under their parameters, compared by value.
using KSIconLabelImageParametersKey = std::shared_ptr<const KSIconLabelImageParameters>;

struct KSIconLabelImageParametersHash {
    std::size_t operator()(const KSIconLabelImageParametersKey& parameters) const {
        return parameters ? parameters->hash() : 0;
    }
};

struct KSIconLabelImageParametersEqual {
    bool operator()(const KSIconLabelImageParametersKey& a, const KSIconLabelImageParametersKey& b) const {
        return a == b || (a && b && a->isEqual(*b));
    }
};
