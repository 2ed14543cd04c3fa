/*
 * Converts between a request's wire bytes and its argument values, with one KSSRequestLayout
 * steering both directions. decode first has place work out where each argument stands, then has
 * descriptorsAreValid compare the descriptors with the out-of-line bytes, and only then reads
 * values, relying on those two for its bounds. The audit token is taken last. encode builds the
 * descriptor area and the in-line fields in separate buffers and joins them behind the header. No
 * state is kept between calls, but the offsets used by the two directions must change together.
 */
#include "kestrineservices/KSSRequestFrame.h"

#include "kestrineservices/KSSMessageBytes.h"
#include "kestrineservices/KSSMessageHeader.h"
#include "kestrineservices/KSSServicePorts.h"

#include <cstring>

using namespace KSSMessageBytes;

namespace {

constexpr std::uint8_t kSendRightDisposition = 17;
constexpr std::uint8_t kMakeSendOnceDisposition = 21;
// Both type values stand in byte 11 of a descriptor. encode never writes this one and relies on
// its zero fill, so a non-zero value here would need an explicit store there.
constexpr std::uint8_t kPortDescriptorType = 0;
constexpr std::uint8_t kOutOfLineDescriptorType = 1;

// Where each argument stands: its descriptor (if any) and its in-line field.
struct Placement {
    // For an argument without a descriptor this is merely where the next one would start, and it
    // is not read.
    std::size_t descriptor = 0;
    std::size_t field = 0;
    std::uint32_t stringCount = 0;
};

// Treats whatever is not a port as out-of-line data, so it must be called only when hasDescriptor
// is true.
std::size_t descriptorSize(KSSMessageEncoding encoding) {
    return encoding == KSSMessageEncoding::Port ? KSSRequestLayout::kPortDescriptorSize
                                                : KSSRequestLayout::kOutOfLineDescriptorSize;
}

bool hasDescriptor(KSSMessageEncoding encoding) {
    return encoding == KSSMessageEncoding::Port || encoding == KSSMessageEncoding::Data;
}

// The structure check: the complex bit, the descriptor count and the size
// against the strings' counts. None when malformed.
std::optional<std::vector<Placement>> place(const KSSRequestLayout& layout, std::span<const std::uint8_t> message) {
    const std::optional<KSSMessageHeader> header = KSSMessageHeader::read(message);
    // The size field has to equal the message's length exactly; out-of-line bytes are not counted
    // in it and reach decode separately.
    if (!header || header->size != message.size() || header->isComplex() != layout.isComplex()) {
        return std::nullopt;
    }
    const std::size_t size = message.size();
    if (layout.isComplex()) {
        // The size test stands before the load so that the count word is known to lie inside the
        // message.
        if (size < KSSMessageHeader::kSize + KSSRequestLayout::kDescriptorCountSize ||
            load<std::uint32_t>(message, KSSMessageHeader::kSize) != layout.descriptorCount()) {
            return std::nullopt;
        }
    }
    const std::size_t fixed = layout.fixedSize();
    const std::size_t strings = layout.stringCount();
    // A coarse range that also guarantees the whole descriptor area is present. For {String,
    // Int32} it is 44 to 44 + 1024 = 1068 bytes; the walk below then demands the exact size.
    if (size < fixed || size > fixed + strings * KSSRequestLayout::kMaximumStringCount) {
        return std::nullopt;
    }
    std::vector<Placement> placements;
    std::size_t descriptor = KSSMessageHeader::kSize + KSSRequestLayout::kDescriptorCountSize;
    // The NDR record is there only if some argument has in-line bytes. A request with a single
    // port has none, so field starts at 24 + 4 + 12 = 40 and the message must be exactly 40 bytes.
    std::size_t field = layout.inlineOffset() + (fixed > layout.inlineOffset() ? KSSRequestLayout::kNDRSize : 0);
    for (KSSMessageEncoding encoding : layout.arguments()) {
        Placement placement{descriptor, field, 0};
        if (hasDescriptor(encoding)) {
            descriptor += descriptorSize(encoding);
        }
        if (encoding == KSSMessageEncoding::String) {
            if (field + 8 > size) {
                return std::nullopt;
            }
            placement.stringCount = load<std::uint32_t>(message, field + 4);
            // The check above keeps this subtraction from wrapping. With "abc" and an Int32 in 48
            // bytes, field is 32, the count at 36 is 4 and left is 8; field then moves to 44 and,
            // after the integer, to 48.
            const std::size_t left = size - (field + 8);
            if (placement.stringCount > KSSRequestLayout::kMaximumStringCount || placement.stringCount > left) {
                return std::nullopt;
            }
            field += 8 + roundUp4(placement.stringCount);
        } else {
            field += KSSRequestLayout::inlineSize(encoding);
        }
        // Keeps field within the message at each step, which is what lets decode load fixed-size
        // values without checks of its own. It also catches a string whose padding runs past the
        // end.
        if (field > size) {
            return std::nullopt;
        }
        placements.push_back(placement);
    }
    // Refuses bytes left over after the last argument.
    if (field != size) {
        return std::nullopt;
    }
    return placements;
}

// The descriptor check; and the out-of-line bytes must be exactly those the
// descriptors announce.
bool descriptorsAreValid(const KSSRequestLayout& layout, std::span<const std::uint8_t> message,
                         const std::vector<Placement>& placements, std::size_t outOfLineSize) {
    // Sums the data sizes so that decode's slices cannot run past outOfLine. A layout without data
    // gives 0, so such a request may bring no out-of-line bytes at all.
    std::size_t announced = 0;
    for (std::size_t index = 0; index < placements.size(); ++index) {
        const std::size_t at = placements[index].descriptor;
        switch (layout.arguments()[index]) {
        case KSSMessageEncoding::Port:
            if (message[at + 10] != kSendRightDisposition || message[at + 11] != kPortDescriptorType) {
                return false;
            }
            break;
        case KSSMessageEncoding::Data: {
            const std::uint32_t size = load<std::uint32_t>(message, at + 12);
            // The length is sent twice, in the descriptor and in the in-line field, and both must
            // agree because decode slices by the in-line one.
            if (message[at + 11] != kOutOfLineDescriptorType ||
                size != load<std::uint32_t>(message, placements[index].field)) {
                return false;
            }
            announced += size;
            break;
        }
        default:
            break;
        }
    }
    return announced == outOfLineSize;
}

} // namespace

KSSRequestFrame::Decoded KSSRequestFrame::decode(const KSSRequestLayout& layout, std::span<const std::uint8_t> message,
                                                 std::span<const std::uint8_t> trailer,
                                                 std::span<const std::uint8_t> outOfLine) {
    Decoded decoded;
    const std::optional<std::vector<Placement>> placements = place(layout, message);
    if (!placements) {
        decoded.returnCode = KSSReturnMalformed;
        return decoded;
    }
    if (!descriptorsAreValid(layout, message, *placements, outOfLine.size())) {
        decoded.returnCode = KSSReturnBadDescriptor;
        return decoded;
    }
    std::size_t outOfLineOffset = 0;
    for (std::size_t index = 0; index < placements->size(); ++index) {
        const Placement& placement = (*placements)[index];
        const std::size_t at = placement.field;
        switch (layout.arguments()[index]) {
        case KSSMessageEncoding::Int32:
            decoded.arguments.emplace_back(load<std::int32_t>(message, at));
            break;
        case KSSMessageEncoding::UInt32:
            decoded.arguments.emplace_back(load<std::uint32_t>(message, at));
            break;
        case KSSMessageEncoding::UInt8:
            // The value fills a four-byte word of which the first byte is read; 7 travels as 07 00
            // 00 00.
            decoded.arguments.emplace_back(message[at]);
            break;
        case KSSMessageEncoding::Float:
            decoded.arguments.emplace_back(load<float>(message, at));
            break;
        case KSSMessageEncoding::Double:
            decoded.arguments.emplace_back(load<double>(message, at));
            break;
        case KSSMessageEncoding::String: {
            // The string ends within its own count (which the structure check
            // bounded), never in the padding or the field after it.
            const auto* begin = message.data() + at + 8;
            const auto* nul = static_cast<const std::uint8_t*>(std::memchr(begin, 0, placement.stringCount));
            // A count of 0 also ends here, so even an empty string must carry its NUL. The
            // arguments read so far are cleared, so a refused request hands none on.
            if (!nul) {
                decoded.returnCode = KSSReturnMalformed;
                decoded.arguments.clear();
                return decoded;
            }
            decoded.arguments.emplace_back(std::string(reinterpret_cast<const char*>(begin), nul - begin));
            break;
        }
        case KSSMessageEncoding::Data: {
            const std::uint32_t size = load<std::uint32_t>(message, at);
            decoded.arguments.emplace_back(Value::Bytes(outOfLine.begin() + outOfLineOffset,
                                                        outOfLine.begin() + outOfLineOffset + size));
            // Data arguments follow each other without gaps: sizes 3 and 5 would take bytes 0 to 2
            // and 3 to 7.
            outOfLineOffset += size;
            break;
        }
        case KSSMessageEncoding::Port:
            decoded.arguments.emplace_back(KSSMessagePort{load<std::uint32_t>(message, placement.descriptor)});
            break;
        }
    }
    if (layout.takesAuditToken()) {
        const std::optional<KSSMessageTrailer::AuditToken> token = KSSMessageTrailer::auditToken(trailer);
        if (!token) {
            decoded.returnCode = KSSReturnNoAuditTrailer;
            decoded.arguments.clear();
            return decoded;
        }
        decoded.auditToken = *token;
    }
    return decoded;
}

std::optional<std::vector<std::uint8_t>> KSSRequestFrame::encode(const KSSRequestLayout& layout,
                                                                  const std::vector<KSSMessageValue>& arguments,
                                                                  std::string* error) {
    auto fail = [&](const char* reason) -> std::optional<std::vector<std::uint8_t>> {
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    };
    // Comes before the loop, which indexes the layout's arguments by the position of the value.
    if (arguments.size() != layout.arguments().size()) {
        return fail("wrong number of arguments");
    }
    std::vector<std::uint8_t> message(layout.inlineOffset(), 0);
    std::vector<std::uint8_t> outOfLine;
    std::size_t descriptor = KSSMessageHeader::kSize + KSSRequestLayout::kDescriptorCountSize;
    std::vector<std::uint8_t> fields;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const KSSMessageValue& value = arguments[index];
        if (KSSMessageValueEncoding(value) != layout.arguments()[index]) {
            return fail("an argument has the wrong encoding");
        }
        const std::size_t at = fields.size();
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    store<std::uint32_t>(fields, at, 0);
                    // The count includes the NUL, which the resize below supplies along with the
                    // padding: "abc" has count 4 and takes 8 + 4 bytes, "abcd" has count 5 and
                    // takes 8 + 8.
                    store(fields, at + 4, static_cast<std::uint32_t>(v.size() + 1));
                    fields.insert(fields.end(), v.begin(), v.end());
                    fields.resize(at + 8 + roundUp4(v.size() + 1), 0);
                } else if constexpr (std::is_same_v<T, Value::Bytes>) {
                    store<std::uint64_t>(message, descriptor, 0);
                    // Cuts message to the end of this descriptor, and the next descriptor's store
                    // extends it again. After the last one the size is back at inlineOffset.
                    message.resize(descriptor + 16, 0);
                    message[descriptor + 11] = kOutOfLineDescriptorType;
                    store(message, descriptor + 12, static_cast<std::uint32_t>(v.size()));
                    descriptor += KSSRequestLayout::kOutOfLineDescriptorSize;
                    store(fields, at, static_cast<std::uint32_t>(v.size()));
                    outOfLine.insert(outOfLine.end(), v.begin(), v.end());
                } else if constexpr (std::is_same_v<T, KSSMessagePort>) {
                    store(message, descriptor, v.name);
                    message.resize(descriptor + 12, 0);
                    // The connection carries the descriptor as the shell receives it.
                    message[descriptor + 10] = kSendRightDisposition;
                    descriptor += KSSRequestLayout::kPortDescriptorSize;
                } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                    // Widened to a whole word, to match the four bytes inlineSize gives a UInt8.
                    store<std::uint32_t>(fields, at, v);
                } else {
                    store(fields, at, v);
                }
            },
            value);
        // Checked after the string was written, which is harmless because fail drops both buffers.
        // 1023 characters plus the NUL make 1024 and pass; 1024 characters fail.
        if (const auto* text = std::get_if<std::string>(&value);
            text && (text->find('\0') != std::string::npos || text->size() + 1 > KSSRequestLayout::kMaximumStringCount)) {
            return fail("a string holds a NUL or is longer than 1023 bytes");
        }
    }
    // fields stays empty when there are no arguments or only ports, the same case in which place
    // expects no NDR record.
    if (!fields.empty()) {
        message.resize(layout.inlineOffset() + KSSRequestLayout::kNDRSize, 0);
        message[layout.inlineOffset() + 4] = 1; // little-endian integers
        message.insert(message.end(), fields.begin(), fields.end());
    }
    KSSMessageHeader header;
    header.bits = kMakeSendOnceDisposition | (layout.isComplex() ? KSSMessageHeader::kComplexBit : 0);
    // Must be taken before the out-of-line bytes are appended, since the size covers the message
    // alone.
    header.size = static_cast<std::uint32_t>(message.size());
    header.replyPort = 1;
    header.messageID = layout.messageID();
    header.write(message);
    // In a simple request this offset belongs to the NDR record or lies past the end, so the count
    // must not be written there.
    if (layout.isComplex()) {
        store(message, KSSMessageHeader::kSize, static_cast<std::uint32_t>(layout.descriptorCount()));
    }
    message.insert(message.end(), outOfLine.begin(), outOfLine.end());
    return message;
}
