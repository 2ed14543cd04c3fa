#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Name final : Object {
    std::string text;
    explicit Name(std::string text) : text(std::move(text)) {}
    bool isEqual(const Object& other) const override {
        auto name = dynamic_cast<const Name*>(&other);
        return name && name->text == text;
    }
    std::size_t hash() const override { return std::hash<std::string>{}(text); }
};

// A value record with a field of every kind the builders take.
struct Request : Object {
    std::shared_ptr<Name> name;
    std::string label = "unlock";
    bool urgent = false;
    std::int64_t source = 3;
    std::uint64_t mask = 6;
    double alpha = 0.5;
    Point anchor{1, 2};
    Value payload = Value::Dictionary{{"k", 1}};

    bool isEqual(const Object& other) const override {
        return SWEqualsBuilder<Request>(other)
            .appendObjectCounterpart(name, &Request::name)
            .appendStringCounterpart(label, &Request::label)
            .appendBoolCounterpart(urgent, &Request::urgent)
            .appendIntegerCounterpart(source, &Request::source)
            .appendUnsignedIntegerCounterpart(mask, &Request::mask)
            .appendDoubleCounterpart(alpha, &Request::alpha)
            .appendPointCounterpart(anchor, &Request::anchor)
            .appendObjectCounterpart(payload, &Request::payload)
            .isEqual();
    }
    std::size_t hash() const override {
        return SWHashBuilder()
            .appendObject(name)
            .appendString(label)
            .appendBool(urgent)
            .appendInteger(source)
            .appendUnsignedInteger(mask)
            .appendDouble(alpha)
            .appendPoint(anchor)
            .appendObject(payload)
            .hash();
    }
};

struct DerivedRequest final : Request {};
struct Other final : Object {};

TEST(SWEqualsBuilderTests, EachFieldDecidesEquality) {
    using Change = void (*)(Request&);
    const std::vector<Change> changes{
        [](Request& r) { r.name = std::make_shared<Name>("other"); },
        [](Request& r) { r.label = "lock"; },
        [](Request& r) { r.urgent = true; },
        [](Request& r) { r.source = 4; },
        [](Request& r) { r.mask = 7; },
        [](Request& r) { r.alpha = 0.5000001; },
        [](Request& r) { r.anchor = {1, 3}; },
        [](Request& r) { r.payload = Value::Dictionary{{"k", 2}}; },
    };
    Request base;
    base.name = std::make_shared<Name>("mail");
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Request changed = base;
        changes[i](changed);
        EXPECT_FALSE(base.isEqual(changed)) << "change " << i;
    }
    Request same = base;
    same.name = std::make_shared<Name>("mail");
    EXPECT_TRUE(base.isEqual(same));
    EXPECT_EQ(base.hash(), same.hash());
}

TEST(SWEqualsBuilderTests, TheExpectedClassAdmitsSubclassesBothWays) {
    Request request;
    DerivedRequest derived;
    EXPECT_TRUE(request.isEqual(derived));
    EXPECT_TRUE(derived.isEqual(request));
    EXPECT_FALSE(request.isEqual(Other()));
    EXPECT_FALSE(SWEqualsBuilder<Request>(nullptr).isEqual());
}

TEST(SWEqualsBuilderTests, TheFirstDifferenceStopsTheComparison) {
    Request a;
    Request b;
    b.source = 9;
    int asked = 0;
    bool equal = SWEqualsBuilder<Request>(b)
                     .appendIntegerCounterpart(a.source, &Request::source)
                     .appendBoolCounterpart(a.urgent,
                                            [&](const Request& other) {
                                                ++asked;
                                                return other.urgent;
                                            })
                     .isEqual();
    EXPECT_FALSE(equal);
    EXPECT_EQ(asked, 0);
}

TEST(SWHashBuilderTests, OrderAndEveryFieldCount) {
    EXPECT_NE(SWHashBuilder().appendInteger(1).appendInteger(2).hash(),
              SWHashBuilder().appendInteger(2).appendInteger(1).hash());
    EXPECT_EQ(SWHashBuilder().appendDouble(0.0).hash(), SWHashBuilder().appendDouble(-0.0).hash());
    EXPECT_EQ(SWHashBuilder().appendObject(std::shared_ptr<Name>()).hash(),
              SWHashBuilder().appendObject(static_cast<const Object*>(nullptr)).hash());
    EXPECT_NE(SWHashBuilder().appendString("a").hash(), SWHashBuilder().appendString("b").hash());
}

} // namespace
