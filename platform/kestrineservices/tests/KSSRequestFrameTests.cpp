/*
 * Takes requests and replies through their byte form and checks the values that come back as well
 * as sizes and fields in between. The local encode builds a valid datagram; the local decode cuts
 * it at its own size field into message and out-of-line bytes and adds a trailer. The malformed
 * cases start from a valid datagram and damage a few bytes of it, so the offsets they write to
 * depend on the layouts declared at the top. The reply test calls KSSReplyFrame directly.
 */
#include "kestrineservices/KSSMessageBytes.h"
#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using E = KSSMessageEncoding;
using Bytes = std::vector<std::uint8_t>;

// Each layout gives the message ID, the encodings of the arguments in order, and whether the
// request takes the sender's audit token and so needs a trailer.
const KSSRequestLayout kPID{2000000, {E::Int32}, true};
const KSSRequestLayout kString{2000003, {E::String}, true};
const KSSRequestLayout kStringThenNumber{2000030, {E::String, E::Int32}, false};
const KSSRequestLayout kIconState{2000076, {E::Data}, true};
const KSSRequestLayout kFence{2000033, {E::Port}, true};
const KSSRequestLayout kNoToken{2000013, {}, false};

const KSSMessageTrailer::AuditToken kToken{501, 501, 20, 501, 20, 104, 0, 7};

Bytes encode(const KSSRequestLayout& layout, const std::vector<KSSMessageValue>& values) {
    std::optional<Bytes> datagram = KSSRequestFrame::encode(layout, values);
    // A function that returns a value cannot hold a fatal assertion, so a refused encode is
    // recorded as a failure and the caller goes on with empty bytes.
    EXPECT_TRUE(datagram.has_value());
    return datagram.value_or(Bytes());
}

KSSRequestFrame::Decoded decode(const KSSRequestLayout& layout, const Bytes& datagram,
                                const Bytes& trailer = KSSMessageTrailer::make(kToken, 0)) {
    const std::uint32_t size = KSSMessageBytes::load<std::uint32_t>(datagram, 4);
    // A size field above the datagram's length is capped, as first() may not go past the end; a
    // smaller one moves the rest to the out-of-line side.
    const std::size_t split = std::min<std::size_t>(size, datagram.size());
    return KSSRequestFrame::decode(layout, std::span(datagram).first(split), trailer,
                                   std::span(datagram).subspan(split));
}

TEST(KSSRequestFrameTests, WellFormedRequestsDecodeToTheirArgumentsAndTheSendersToken) {
    const KSSRequestFrame::Decoded pid = decode(kPID, encode(kPID, {std::int32_t(104)}));
    ASSERT_EQ(pid.returnCode, 0);
    EXPECT_EQ(std::get<std::int32_t>(pid.arguments.at(0)), 104);
    EXPECT_EQ(pid.auditToken, kToken);

    const Bytes text = encode(kString, {std::string("com.orvane.mail")});
    // 40 bytes up to the characters, then 15 characters and the NUL, which fill four words without
    // padding.
    EXPECT_EQ(text.size(), 40u + 16u);
    EXPECT_EQ(std::get<std::string>(decode(kString, text).arguments.at(0)), "com.orvane.mail");

    const Bytes state = encode(kIconState, {Bytes{1, 2, 3}});
    // The size field leaves out the three out-of-line bytes: the datagram has 59 bytes, its
    // message 56.
    EXPECT_EQ(KSSMessageBytes::load<std::uint32_t>(state, 4), 56u);
    EXPECT_EQ(std::get<Bytes>(decode(kIconState, state).arguments.at(0)), (Bytes{1, 2, 3}));

    // A request that takes no token is served without any trailer.
    EXPECT_EQ(decode(kNoToken, encode(kNoToken, {}), Bytes()).returnCode, 0);
}

// One way to break a request: values are encoded with layout, damage edits the bytes in place, and
// decode must answer expected. The layout is held by pointer and must outlive the case.
struct MalformedCase {
    const char* name;
    const KSSRequestLayout* layout;
    std::vector<KSSMessageValue> values;
    std::function<void(Bytes&)> damage;
    std::int32_t expected;
};

void setSize(Bytes& bytes, std::uint32_t size) { KSSMessageBytes::store(bytes, 4, size); }

TEST(KSSRequestFrameTests, MalformedRequestsAreRefusedWithTheirCode) {
    const std::vector<MalformedCase> cases = {
        {"four bytes too long", &kPID, {std::int32_t(1)},
         [](Bytes& b) { b.resize(40, 0); setSize(b, 40); }, KSSReturnMalformed},
        {"claims to be complex", &kPID, {std::int32_t(1)},
         [](Bytes& b) { b[3] |= 0x80; }, KSSReturnMalformed},
        {"size beyond the bytes", &kPID, {std::int32_t(1)},
         [](Bytes& b) { setSize(b, 32); }, KSSReturnMalformed},
        {"string count 1025", &kString, {std::string("x")},
         [](Bytes& b) { KSSMessageBytes::store<std::uint32_t>(b, 36, 1025); }, KSSReturnMalformed},
        {"string without a NUL", &kString, {std::string("abc")},
         [](Bytes& b) { b[43] = 'd'; }, KSSReturnMalformed},
        // The next field's zeros are no end for the string before it.
        {"string running into the next field", &kStringThenNumber, {std::string("abc"), std::int32_t(0)},
         [](Bytes& b) { b[43] = 'd'; }, KSSReturnMalformed},
        // Its count is 2: the NUL stands in the padding after it.
        {"string whose NUL is past its count", &kString, {std::string("ab")},
         [](Bytes& b) { KSSMessageBytes::store<std::uint32_t>(b, 36, 2); }, KSSReturnMalformed},
        {"string count 0", &kStringThenNumber, {std::string(""), std::int32_t(0)},
         [](Bytes& b) {
             // An empty string still has count 1 and a NUL padded to a word. Cutting out that word
             // and lowering the size from 48 to 44 keeps the rest consistent, so the refusal rests
             // on the count of 0.
             KSSMessageBytes::store<std::uint32_t>(b, 36, 0);
             b.erase(b.begin() + 40, b.begin() + 44);
             setSize(b, static_cast<std::uint32_t>(b.size()));
         },
         KSSReturnMalformed},
        {"string count beyond the size", &kString, {std::string("abc")},
         [](Bytes& b) { KSSMessageBytes::store<std::uint32_t>(b, 36, 8); }, KSSReturnMalformed},
        {"wrong descriptor count", &kIconState, {Bytes{1}},
         [](Bytes& b) { KSSMessageBytes::store<std::uint32_t>(b, 24, 2); }, KSSReturnMalformed},
        {"data count one off", &kIconState, {Bytes{1, 2}},
         [](Bytes& b) { KSSMessageBytes::store<std::uint32_t>(b, 52, 1); }, KSSReturnBadDescriptor},
        {"data missing its bytes", &kIconState, {Bytes{1, 2}},
         [](Bytes& b) { b.pop_back(); }, KSSReturnBadDescriptor},
        {"data descriptor of the wrong type", &kIconState, {Bytes{1}},
         [](Bytes& b) { b[28 + 11] = 0; }, KSSReturnBadDescriptor},
        {"port as a send-once right", &kFence, {KSSMessagePort{9}},
         [](Bytes& b) { b[28 + 10] = 18; }, KSSReturnBadDescriptor},
    };
    for (const MalformedCase& c : cases) {
        // Encoded afresh, so no damage carries over to the next case. Damage that lengthens the
        // message must raise the size field too, or decode would pass the added bytes as
        // out-of-line data.
        Bytes datagram = encode(*c.layout, c.values);
        c.damage(datagram);
        const KSSRequestFrame::Decoded decoded = decode(*c.layout, datagram);
        EXPECT_EQ(decoded.returnCode, c.expected) << c.name;
        // A refusal must not hand out arguments read before the fault was found.
        EXPECT_TRUE(decoded.arguments.empty()) << c.name;
    }
}

TEST(KSSRequestFrameTests, ARequestThatTakesTheTokenNeedsAFullTrailer) {
    const Bytes datagram = encode(kPID, {std::int32_t(1)});
    Bytes shortTrailer = KSSMessageTrailer::make(kToken, 0);
    // The token's bytes stay in place and just the size field changes, so the refusal rests on
    // that field, not on the trailer's real length.
    KSSMessageBytes::store<std::uint32_t>(shortTrailer, 4, 24);
    Bytes otherType = KSSMessageTrailer::make(kToken, 0);
    // Likewise for the type field, with the rest of the trailer intact.
    KSSMessageBytes::store<std::uint32_t>(otherType, 0, 1);
    for (const Bytes& trailer : {Bytes(), shortTrailer, otherType, Bytes(30, 0)}) {
        EXPECT_EQ(decode(kPID, datagram, trailer).returnCode, KSSReturnNoAuditTrailer);
    }
    // The structure is checked before the trailer.
    EXPECT_EQ(decode(kNoToken, [] { Bytes b = encode(kNoToken, {}); b.resize(32, 0); setSize(b, 32); return b; }(),
                     Bytes())
                  .returnCode,
              KSSReturnMalformed);
}

TEST(KSSRequestFrameTests, RepliesCarryTheirCodeAndValues) {
    const KSSMessageHeader request{21, 36, 7, 0, 0, 2000000};
    const Bytes error = KSSReplyFrame::errorReply(request, KSSReturnNoHandler);
    EXPECT_EQ(error.size(), 36u);
    // A reply's ID is its request's plus 100.
    EXPECT_EQ(KSSMessageBytes::load<std::int32_t>(error, 20), 2000100);
    // An error reply holds no string, yet decoding it with one expected still answers the code.
    EXPECT_EQ(KSSReplyFrame::decode(error, {E::String})->returnCode, KSSReturnNoHandler);

    const std::optional<Bytes> text = KSSReplyFrame::successReply(request, {std::string("")});
    ASSERT_TRUE(text);
    // 44 bytes up to the characters, then the lone NUL padded to a word; the count of 1 is that
    // NUL.
    EXPECT_EQ(text->size(), 48u);
    EXPECT_EQ(KSSMessageBytes::load<std::uint32_t>(*text, 40), 1u);
    EXPECT_EQ(std::get<std::string>(KSSReplyFrame::decode(*text, {E::String})->values.at(0)), "");

    const std::optional<Bytes> empty = KSSReplyFrame::successReply(request, {Bytes()});
    ASSERT_TRUE(empty);
    // Empty data adds nothing after the fixed 56 bytes and reads back as empty data, not as a
    // missing value.
    EXPECT_EQ(empty->size(), 56u);
    EXPECT_TRUE(std::get<Bytes>(KSSReplyFrame::decode(*empty, {E::Data})->values.at(0)).empty());

    // With its NUL this string would need a count of 1025, and no reply is built at all.
    EXPECT_FALSE(KSSReplyFrame::successReply(request, {std::string(1024, 'a')}));
}

} // namespace
