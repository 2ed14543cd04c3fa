#pragma once

#include <cstddef>
#include <functional>

// Mixes the hash of one more coordinate into a running seed; shared by the
// hashes of the geometry value types. Equal doubles (0 and -0 included) hash
// alike, so the hashes agree with the member-wise equality of the types.
inline void GeometryHashCombine(std::size_t& seed, double value) {
    seed ^= std::hash<double>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
