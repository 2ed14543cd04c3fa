#include "kestrineservices/KSSMessageTrailer.h"

#include "kestrineservices/KSSMessageBytes.h"

using namespace KSSMessageBytes;

std::vector<std::uint8_t> KSSMessageTrailer::make(const AuditToken& auditToken, std::uint32_t sequenceNumber) {
    std::vector<std::uint8_t> trailer(kSize, 0);
    store<std::uint32_t>(trailer, 0, 0);
    store<std::uint32_t>(trailer, 4, static_cast<std::uint32_t>(kSize));
    store(trailer, 8, sequenceNumber);
    for (std::size_t word = 0; word < auditToken.size(); ++word) {
        store(trailer, kAuditTokenOffset + 4 * word, auditToken[word]);
    }
    return trailer;
}

std::optional<KSSMessageTrailer::AuditToken> KSSMessageTrailer::auditToken(std::span<const std::uint8_t> trailer) {
    if (trailer.size() < kSize || load<std::uint32_t>(trailer, 0) != 0 ||
        load<std::uint32_t>(trailer, 4) < kMinimumAuditTrailerSize) {
        return std::nullopt;
    }
    AuditToken token{};
    for (std::size_t word = 0; word < token.size(); ++word) {
        token[word] = load<std::uint32_t>(trailer, kAuditTokenOffset + 4 * word);
    }
    return token;
}
