#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The printed name of an enumeration value from the table of names of its
// values 0, 1, 2, ...; `fallback` for every value outside the table.
template <class Enumeration, std::size_t Count>
constexpr std::string_view KSFoyerNameOfValue(Enumeration value,
                                              const std::array<std::string_view, Count>& names,
                                              std::string_view fallback) {
    const auto index = static_cast<std::uint64_t>(value);
    return index < Count ? names[index] : fallback;
}
