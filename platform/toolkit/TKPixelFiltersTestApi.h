#pragma once

#include "toolkit/TKPixelFilters.h"

#include <cstdint>
#include <optional>

// What the pixel filters' tests look at inside them.
class TKPixelFiltersTestApi {
public:
    TKPixelFiltersTestApi() = delete;

    // The blur with every box summed in 32 bits, as boxes too wide for the
    // short sums are.
    static void gaussianBlurWithWideSums(TKPixelBuffer& pixels, double sigma, TKPixelFilters::Edges edges);
    // The rounded mean of `sum` over a box of `count` bytes as the short sums
    // take it; nullopt for a box they do not take.
    static std::optional<std::uint8_t> shortBoxMean(int count, int sum);
};
