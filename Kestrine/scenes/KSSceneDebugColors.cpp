/*
 * Hands out six fixed colours in turn, keeping its place in a counter that lives as long as the
 * program.
 */
#include "scenes/KSSceneDebugColors.h"

#include <array>
#include <cstddef>

std::shared_ptr<const TKColor> KSNextSceneDebugColor() {
    struct Components {
        double red, green, blue;
    };
    static constexpr std::array<Components, 6> kPalette{{
        {1, 0, 0},
        {0, 1, 0},
        {0, 0, 1},
        {1, 1, 0},
        {0, 1, 1},
        {1, 0, 1},
    }};
    static std::size_t next = 0;
    const Components& colour = kPalette[next];
    // The index stays within 0 to 5: after entry 5, (5 + 1) % 6 leads back to entry 0.
    next = (next + 1) % kPalette.size();
    return TKColor::withRedGreenBlueAlpha(colour.red, colour.green, colour.blue, 0.25);
}
