#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// Little-endian fields of the port messages; the callers check the bounds.
namespace KSSMessageBytes {

template <class T> T load(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T> void store(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    if (bytes.size() < offset + sizeof(T)) {
        bytes.resize(offset + sizeof(T));
    }
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

inline std::size_t roundUp4(std::size_t count) { return (count + 3) & ~std::size_t(3); }

} // namespace KSSMessageBytes
