#pragma once

#include "kestrineservices/KSSMessageHeader.h"
#include "kestrineservices/KSSMessageValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A reply on the wire. A simple reply holds the return code and, on success,
// the out values; a reply whose one value is data is complex, has no return
// code, and its datagram carries the data's bytes after the 56-byte message.
class KSSReplyFrame {
public:
    static constexpr std::size_t kErrorReplySize = 36;
    static constexpr std::size_t kComplexReplySize = 56;
    // The largest reply a services request makes: a string of 1024 bytes.
    static constexpr std::size_t kMaximumSimpleReplySize = 1068;

    struct Decoded {
        std::int32_t returnCode = 0;
        std::vector<KSSMessageValue> values;
    };

    // The 36-byte reply of a refused or failed request.
    static std::vector<std::uint8_t> errorReply(const KSSMessageHeader& request, std::int32_t returnCode);
    // The reply of a request that succeeded with `values`; a value that does
    // not fit (a string of more than 1023 bytes) gives none.
    static std::optional<std::vector<std::uint8_t>> successReply(const KSSMessageHeader& request,
                                                                  const std::vector<KSSMessageValue>& values);

    // For clients: the reply's code and values of the encodings expected on
    // success; none when the bytes are not such a reply.
    static std::optional<Decoded> decode(std::span<const std::uint8_t> datagram,
                                         const std::vector<KSSMessageEncoding>& expected);
};
