// Feeds arbitrary datagrams to the request check, split as a port's
// connection splits them (message, out-of-line bytes) with a trailer of the
// fuzzer's choosing, against the layout of any request the shell serves. A
// request that passes encodes again, and what is encoded reads back as the
// same arguments.
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"

#include "harness/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <variant>

namespace {

const KSSRequestLayout& layoutFor(std::uint8_t selector) {
    const std::span<const KSSRequestCatalogue::Entry> entries = KSSRequestCatalogue::entries();
    return entries[selector % entries.size()].layout;
}

// Splits a datagram at its message's size field, as the port's connection does.
KSSRequestFrame::Decoded decode(const KSSRequestLayout& layout, std::span<const std::uint8_t> datagram,
                                std::span<const std::uint8_t> trailer) {
    std::uint32_t messageSize = 0;
    if (datagram.size() >= 8) {
        std::memcpy(&messageSize, datagram.data() + 4, sizeof(messageSize));
    }
    const std::size_t split = messageSize <= datagram.size() ? messageSize : datagram.size();
    return KSSRequestFrame::decode(layout, datagram.first(split), trailer, datagram.subspan(split));
}

// Equal, a NaN argument as equal to itself: the frame carries bits.
bool sameBits(const KSSMessageValue& a, const KSSMessageValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* x = std::get_if<float>(&a)) {
        return std::memcmp(x, &std::get<float>(b), sizeof(float)) == 0;
    }
    if (const double* x = std::get_if<double>(&a)) {
        return std::memcmp(x, &std::get<double>(b), sizeof(double)) == 0;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const KSSRequestLayout& layout = layoutFor(data[0]);
    const std::size_t trailerSize = data[1] % 64;
    data += 2;
    size -= 2;
    if (trailerSize > size) {
        return 0;
    }
    const std::span<const std::uint8_t> trailer(data, trailerSize);
    const KSSRequestFrame::Decoded decoded =
        decode(layout, std::span<const std::uint8_t>(data + trailerSize, size - trailerSize), trailer);
    if (decoded.returnCode != 0) {
        FuzzRequire(decoded.arguments.empty(), "a refused request has arguments");
        return 0;
    }
    const auto encoded = KSSRequestFrame::encode(layout, decoded.arguments);
    FuzzRequire(encoded.has_value(), "the arguments of a request that passed cannot be encoded");
    const KSSRequestFrame::Decoded again = decode(layout, *encoded, trailer);
    FuzzRequire(again.returnCode == 0, "an encoded request does not pass");
    FuzzRequire(again.arguments.size() == decoded.arguments.size(), "an encoded request reads back other arguments");
    for (std::size_t index = 0; index < again.arguments.size(); ++index) {
        FuzzRequire(sameBits(again.arguments[index], decoded.arguments[index]),
                    "an encoded request reads back other arguments");
    }
    FuzzRequire(again.auditToken == decoded.auditToken, "the same trailer gives another audit token");
    return 0;
}
