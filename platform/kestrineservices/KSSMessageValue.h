#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <string>
#include <variant>

// The encodings of the arguments and reply values of the shell's message
// ports, in the order of KSSMessageValue's alternatives.
enum class KSSMessageEncoding : std::size_t { Int32, UInt32, UInt8, Float, Double, String, Data, Port };

// A port right carried by a message, by its name.
struct KSSMessagePort {
    std::uint32_t name = 0;
    bool operator==(const KSSMessagePort&) const = default;
};

// One argument or reply value; its alternative's index is its encoding.
using KSSMessageValue =
    std::variant<std::int32_t, std::uint32_t, std::uint8_t, float, double, std::string, Value::Bytes, KSSMessagePort>;

inline KSSMessageEncoding KSSMessageValueEncoding(const KSSMessageValue& value) {
    return static_cast<KSSMessageEncoding>(value.index());
}
