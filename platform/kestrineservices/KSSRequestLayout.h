#pragma once

#include "kestrineservices/KSSMessageValue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The fixed layout of one request: its id, its arguments' encodings in order,
// and whether its handler takes the caller's audit token (so the trailer must
// carry one).
class KSSRequestLayout {
public:
    static constexpr std::size_t kHeaderSize = 24;
    static constexpr std::size_t kNDRSize = 8;
    static constexpr std::size_t kDescriptorCountSize = 4;
    static constexpr std::size_t kPortDescriptorSize = 12;
    static constexpr std::size_t kOutOfLineDescriptorSize = 16;
    // The most characters, NUL included, a string argument may carry.
    static constexpr std::size_t kMaximumStringCount = 1024;

    KSSRequestLayout(std::int32_t messageID, std::vector<KSSMessageEncoding> arguments, bool takesAuditToken);

    std::int32_t messageID() const { return _messageID; }
    const std::vector<KSSMessageEncoding>& arguments() const { return _arguments; }
    bool takesAuditToken() const { return _takesAuditToken; }

    std::size_t descriptorCount() const;
    bool isComplex() const { return descriptorCount() > 0; }
    std::size_t stringCount() const;
    // Where the in-line arguments begin.
    std::size_t inlineOffset() const;
    // The size with every string empty of characters: header, descriptors,
    // NDR record and in-line arguments (each string's offset and count words).
    std::size_t fixedSize() const;

    // The bytes an encoding takes in the in-line area (a string: its two words).
    static std::size_t inlineSize(KSSMessageEncoding encoding);

private:
    std::int32_t _messageID;
    std::vector<KSSMessageEncoding> _arguments;
    bool _takesAuditToken;
};
