#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The receive trailer the shell's side of a port puts after each request:
// type, size, sequence number, the sender's security token and its audit
// token (eight words, at bytes 20-51), which the transport takes from the
// connection, never from the sender's bytes.
class KSSMessageTrailer {
public:
    using AuditToken = std::array<std::uint32_t, 8>;

    static constexpr std::size_t kSize = 52;
    static constexpr std::size_t kAuditTokenOffset = 20;
    // Shorter trailers carry no audit token.
    static constexpr std::uint32_t kMinimumAuditTrailerSize = 32;

    static std::vector<std::uint8_t> make(const AuditToken& auditToken, std::uint32_t sequenceNumber);
    // None unless the trailer is of type 0, says it is at least 32 bytes long
    // and holds the whole token.
    static std::optional<AuditToken> auditToken(std::span<const std::uint8_t> trailer);
};
