#include "kestrineservices/KSSMessageHeader.h"

#include "kestrineservices/KSSMessageBytes.h"

using namespace KSSMessageBytes;

std::optional<KSSMessageHeader> KSSMessageHeader::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSize) {
        return std::nullopt;
    }
    return KSSMessageHeader{load<std::uint32_t>(bytes, 0),  load<std::uint32_t>(bytes, 4),
                            load<std::uint32_t>(bytes, 8),  load<std::uint32_t>(bytes, 12),
                            load<std::uint32_t>(bytes, 16), load<std::int32_t>(bytes, 20)};
}

void KSSMessageHeader::write(std::vector<std::uint8_t>& bytes) const {
    store(bytes, 0, bits);
    store(bytes, 4, size);
    store(bytes, 8, replyPort);
    store(bytes, 12, servicePort);
    store(bytes, 16, voucherPort);
    store(bytes, 20, messageID);
}
