#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A universally unique identifier: 128 bits, written
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
class UUID {
public:
    // A new random identifier (version 4).
    UUID();
    // The identifier written in `string` (8-4-4-4-12 hexadecimal digits,
    // either case), or nothing when it is not one.
    static std::optional<UUID> withUUIDString(std::string_view string);

    // Upper-case hexadecimal with hyphens.
    std::string UUIDString() const;

    bool operator==(const UUID& other) const = default;
    std::size_t hash() const;

private:
    using Bytes = std::array<std::uint8_t, 16>;
    explicit UUID(const Bytes& bytes) : _bytes(bytes) {}
    Bytes _bytes{};
};

template <>
struct std::hash<UUID> {
    std::size_t operator()(const UUID& uuid) const { return uuid.hash(); }
};
