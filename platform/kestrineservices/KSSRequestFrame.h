#pragma once

#include "kestrineservices/KSSMessageTrailer.h"
#include "kestrineservices/KSSMessageValue.h"
#include "kestrineservices/KSSRequestLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A request of one layout on the wire. On a port's connection a request
// travels as one datagram: the message (its size field's bytes) followed by
// the bytes of its out-of-line data, in the order of its descriptors.
class KSSRequestFrame {
public:
    struct Decoded {
        // 0, or the code the request is refused with before any handler runs.
        std::int32_t returnCode = 0;
        std::vector<KSSMessageValue> arguments;
        // All zeros when the layout takes no token.
        KSSMessageTrailer::AuditToken auditToken{};
    };

    // Checks `message` against the layout (structure, descriptors, strings,
    // trailer, in that order) and reads its arguments. Never trusts a byte.
    static Decoded decode(const KSSRequestLayout& layout, std::span<const std::uint8_t> message,
                          std::span<const std::uint8_t> trailer, std::span<const std::uint8_t> outOfLine);

    // The datagram of a request, for clients; none (with `error`) when the
    // values do not match the layout or a string is too long or holds a NUL.
    static std::optional<std::vector<std::uint8_t>> encode(const KSSRequestLayout& layout,
                                                            const std::vector<KSSMessageValue>& arguments,
                                                            std::string* error = nullptr);
};
