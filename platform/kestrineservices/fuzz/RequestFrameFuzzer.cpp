// Feeds arbitrary datagrams to the request check, split as a port's
// connection splits them (message, out-of-line bytes) with a trailer of the
// fuzzer's choosing, against the layout of any request the shell serves.
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const KSSRequestLayout& layoutFor(std::uint8_t selector) {
    const std::span<const KSSRequestCatalogue::Entry> entries = KSSRequestCatalogue::entries();
    return entries[selector % entries.size()].layout;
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
    const std::span<const std::uint8_t> rest(data + trailerSize, size - trailerSize);
    std::uint32_t messageSize = 0;
    if (rest.size() >= 8) {
        std::memcpy(&messageSize, rest.data() + 4, sizeof(messageSize));
    }
    const std::size_t split = messageSize <= rest.size() ? messageSize : rest.size();
    KSSRequestFrame::decode(layout, rest.first(split), trailer, rest.subspan(split));
    return 0;
}
