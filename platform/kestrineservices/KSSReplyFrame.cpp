#include "kestrineservices/KSSReplyFrame.h"

#include "kestrineservices/KSSMessageBytes.h"
#include "kestrineservices/KSSRequestLayout.h"
#include "kestrineservices/KSSServicePorts.h"

#include <algorithm>

using namespace KSSMessageBytes;

namespace {

constexpr std::size_t kNDROffset = 24;
constexpr std::size_t kReturnCodeOffset = 32;
constexpr std::size_t kValuesOffset = 36;
constexpr std::size_t kDescriptorCountOffset = 24;
constexpr std::size_t kComplexDescriptorOffset = 28;
constexpr std::size_t kComplexNDROffset = 44;
constexpr std::size_t kComplexCountOffset = 52;

void writeNDR(std::vector<std::uint8_t>& bytes, std::size_t offset) {
    bytes.resize(std::max(bytes.size(), offset + 8), 0);
    bytes[offset + 4] = 1;
}

KSSMessageHeader replyHeader(const KSSMessageHeader& request, std::size_t size, bool complex) {
    KSSMessageHeader header;
    header.bits = (request.bits & KSSMessageHeader::kReplyDispositionMask) | (complex ? KSSMessageHeader::kComplexBit : 0);
    header.size = static_cast<std::uint32_t>(size);
    header.replyPort = request.replyPort;
    header.messageID = request.messageID + KSSReplyMessageIDOffset;
    return header;
}

} // namespace

std::vector<std::uint8_t> KSSReplyFrame::errorReply(const KSSMessageHeader& request, std::int32_t returnCode) {
    std::vector<std::uint8_t> reply(kErrorReplySize, 0);
    replyHeader(request, kErrorReplySize, false).write(reply);
    writeNDR(reply, kNDROffset);
    store(reply, kReturnCodeOffset, returnCode);
    return reply;
}

std::optional<std::vector<std::uint8_t>> KSSReplyFrame::successReply(const KSSMessageHeader& request,
                                                                      const std::vector<KSSMessageValue>& values) {
    if (values.size() == 1) {
        if (const auto* data = std::get_if<Value::Bytes>(&values.front())) {
            std::vector<std::uint8_t> reply(kComplexReplySize, 0);
            replyHeader(request, kComplexReplySize, true).write(reply);
            store<std::uint32_t>(reply, kDescriptorCountOffset, 1);
            reply[kComplexDescriptorOffset + 9] = 1;  // a virtual copy
            reply[kComplexDescriptorOffset + 11] = 1; // out-of-line data
            store(reply, kComplexDescriptorOffset + 12, static_cast<std::uint32_t>(data->size()));
            writeNDR(reply, kComplexNDROffset);
            store(reply, kComplexCountOffset, static_cast<std::uint32_t>(data->size()));
            reply.insert(reply.end(), data->begin(), data->end());
            return reply;
        }
    }
    std::vector<std::uint8_t> reply(kValuesOffset, 0);
    writeNDR(reply, kNDROffset);
    store<std::int32_t>(reply, kReturnCodeOffset, KSSReturnSuccess);
    for (const KSSMessageValue& value : values) {
        const std::size_t at = reply.size();
        bool fits = true;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    fits = v.size() + 1 <= KSSRequestLayout::kMaximumStringCount && v.find('\0') == std::string::npos;
                    store<std::uint32_t>(reply, at, 0);
                    store(reply, at + 4, static_cast<std::uint32_t>(v.size() + 1));
                    reply.insert(reply.end(), v.begin(), v.end());
                    reply.resize(at + 8 + roundUp4(v.size() + 1), 0);
                } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                    store<std::uint32_t>(reply, at, v);
                } else if constexpr (std::is_same_v<T, Value::Bytes> || std::is_same_v<T, KSSMessagePort>) {
                    fits = false;
                } else {
                    store(reply, at, v);
                }
            },
            value);
        if (!fits) {
            return std::nullopt;
        }
    }
    replyHeader(request, reply.size(), false).write(reply);
    return reply;
}

std::optional<KSSReplyFrame::Decoded> KSSReplyFrame::decode(std::span<const std::uint8_t> datagram,
                                                            const std::vector<KSSMessageEncoding>& expected) {
    const std::optional<KSSMessageHeader> header = KSSMessageHeader::read(datagram);
    if (!header || header->size > datagram.size()) {
        return std::nullopt;
    }
    Decoded decoded;
    if (header->isComplex()) {
        if (header->size != kComplexReplySize || expected.size() != 1 || expected.front() != KSSMessageEncoding::Data) {
            return std::nullopt;
        }
        const std::uint32_t count = load<std::uint32_t>(datagram, kComplexCountOffset);
        if (datagram.size() != kComplexReplySize + count) {
            return std::nullopt;
        }
        decoded.values.emplace_back(Value::Bytes(datagram.begin() + kComplexReplySize, datagram.end()));
        return decoded;
    }
    if (header->size < kErrorReplySize) {
        return std::nullopt;
    }
    decoded.returnCode = load<std::int32_t>(datagram, kReturnCodeOffset);
    if (decoded.returnCode != KSSReturnSuccess || header->size == kErrorReplySize) {
        return decoded;
    }
    std::size_t at = kValuesOffset;
    const std::size_t size = header->size;
    for (KSSMessageEncoding encoding : expected) {
        const std::size_t width = KSSRequestLayout::inlineSize(encoding);
        if (width == 0 || at + width > size) {
            return std::nullopt;
        }
        switch (encoding) {
        case KSSMessageEncoding::Int32: decoded.values.emplace_back(load<std::int32_t>(datagram, at)); break;
        case KSSMessageEncoding::UInt32: decoded.values.emplace_back(load<std::uint32_t>(datagram, at)); break;
        case KSSMessageEncoding::UInt8: decoded.values.emplace_back(datagram[at]); break;
        case KSSMessageEncoding::Float: decoded.values.emplace_back(load<float>(datagram, at)); break;
        case KSSMessageEncoding::Double: decoded.values.emplace_back(load<double>(datagram, at)); break;
        case KSSMessageEncoding::String: {
            const std::uint32_t count = load<std::uint32_t>(datagram, at + 4);
            if (count == 0 || at + 8 + count > size || datagram[at + 8 + count - 1] != 0) {
                return std::nullopt;
            }
            decoded.values.emplace_back(std::string(reinterpret_cast<const char*>(datagram.data() + at + 8), count - 1));
            at += roundUp4(count);
            break;
        }
        default: return std::nullopt;
        }
        at += width;
    }
    return decoded;
}
