#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The 24-byte header that starts every request and reply.
struct KSSMessageHeader {
    static constexpr std::size_t kSize = 24;
    static constexpr std::uint32_t kComplexBit = 0x80000000u;
    static constexpr std::uint32_t kReplyDispositionMask = 0x1f;

    std::uint32_t bits = 0;
    std::uint32_t size = 0;
    std::uint32_t replyPort = 0;
    std::uint32_t servicePort = 0;
    std::uint32_t voucherPort = 0;
    std::int32_t messageID = 0;

    bool isComplex() const { return (bits & kComplexBit) != 0; }

    // None when fewer than 24 bytes are given.
    static std::optional<KSSMessageHeader> read(std::span<const std::uint8_t> bytes);
    // Into the first 24 bytes, growing `bytes` when shorter.
    void write(std::vector<std::uint8_t>& bytes) const;
};
