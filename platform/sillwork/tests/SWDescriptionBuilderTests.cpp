#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWDescriptionProviding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string proemOf(const Object* object) {
    std::string text = object->Object::description();
    return text.substr(0, text.size() - 1);
}

// Succinct: its name; multi-line: a body with its detail.
struct Leaf final : Object, SWDescriptionProviding {
    std::string name;
    std::string detail;
    Leaf(std::string name, std::string detail) : name(std::move(name)), detail(std::move(detail)) {}

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override {
        SWDescriptionBuilder builder(this);
        builder.appendStringWithName(name, "name");
        return builder;
    }
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view prefix) const override {
        SWDescriptionBuilder builder = succinctDescriptionBuilder();
        builder.appendBodySectionWithNameMultilinePrefixBlock({}, prefix,
                                                              [&] { builder.appendStringWithName(detail, "detail"); });
        return builder;
    }
};

// Holds a leaf, a list and a table, all in its body.
struct Parent final : Object, SWDescriptionProviding {
    std::shared_ptr<Leaf> child = std::make_shared<Leaf>("kid", "small");
    Value::Array list{Value(1), Value("two")};
    Value::Dictionary table{{"b", Value(true)}, {"a", Value(2.5)}};

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override { return SWDescriptionBuilder(this); }
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view prefix) const override {
        SWDescriptionBuilder builder = succinctDescriptionBuilder();
        builder.appendBodySectionWithNameMultilinePrefixBlock({}, prefix, [&] {
            builder.appendObjectWithName(child, "child");
            builder.appendArraySectionWithNameSkipIfEmpty(list, "list", true);
            builder.appendDictionarySectionWithNameSkipIfEmpty(table, "table", true);
            builder.appendBodySectionWithNameMultilinePrefixBlock("extra", builder.activeMultilinePrefix(),
                                                                  [&] { builder.appendBoolWithName(false, "done"); });
        });
        return builder;
    }
};

struct Plain final : Object {};

TEST(SWDescriptionBuilderTests, NamedValuesOfEveryKindKeepTheirOrder) {
    Plain object;
    SWDescriptionBuilder builder(&object);
    builder.appendStringWithName("mail", "identifier");
    builder.appendBoolWithName(true, "active");
    builder.appendIntegerWithName(-3, "level");
    builder.appendUnsignedIntegerWithName(18446744073709551615ULL, "mask");
    builder.appendDoubleWithName(0.3, "alpha");
    builder.appendDoubleWithNameDecimalPrecision(2, "interval", 1);
    builder.appendPointWithName({1, 2.5}, "point");
    builder.appendSizeWithName({375, 667}, "size");
    builder.appendRectWithName(Rect::make(0, 0, 10, 20), "frame");
    builder.appendPointerWithName(nullptr, "pointer");
    builder.appendObjectWithName(Value(), "nothing");
    builder.appendObjectWithName(Value(7), "number");
    builder.appendString("unnamed");
    EXPECT_EQ(builder.build(), proemOf(&object) +
                                   "; identifier = mail; active = YES; level = -3; mask = 18446744073709551615; "
                                   "alpha = 0.3; interval = 2.0; point = {1, 2.5}; size = {375, 667}; "
                                   "frame = {{0, 0}, {10, 20}}; pointer = (null); nothing = (null); number = 7; "
                                   "unnamed>");
}

TEST(SWDescriptionBuilderTests, SkipIfNilAndOnlyIfYesLeaveValuesOut) {
    struct Case {
        bool skipIfNil;
        bool forced;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{true, true, "first = 1; forced = YES"},
                                           {true, false, "first = 1"},
                                           {false, false, "first = 1; process = (null); breadcrumb = (null)"}}) {
        SWDescriptionBuilder builder;
        builder.appendIntegerWithName(1, "first");
        builder.appendObjectWithNameSkipIfNil(std::shared_ptr<Plain>(), "process", c.skipIfNil);
        builder.appendObjectWithNameSkipIfNil(Value(), "breadcrumb", c.skipIfNil);
        builder.appendBoolWithNameIfEqualTo(c.forced, "forced", true);
        EXPECT_EQ(builder.build(), c.expected);
    }
}

TEST(SWDescriptionBuilderTests, ABuilderWithoutObjectHasNoProem) {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(nullptr);
    builder.appendString("KSFoyerTransitionContext");
    builder.appendDoubleWithName(0.5, "value");
    builder.appendIntegerWithName(3, "mode");
    EXPECT_EQ(builder.build(), "KSFoyerTransitionContext; value = 0.5; mode = 3");
}

TEST(SWDescriptionBuilderTests, BodySectionsNestUnderTheMultilinePrefix) {
    Parent parent;
    std::string child = proemOf(parent.child.get()) + "; name = kid>";
    EXPECT_EQ(parent.description(), proemOf(&parent) +
                                        "> {\n"
                                        "    child = " + child + " {\n"
                                        "        detail = small;\n"
                                        "    };\n"
                                        "    list = [\n"
                                        "        1;\n"
                                        "        two;\n"
                                        "    ];\n"
                                        "    table = {\n"
                                        "        a = 2.5;\n"
                                        "        b = YES;\n"
                                        "    };\n"
                                        "    extra = {\n"
                                        "        done = NO;\n"
                                        "    };\n"
                                        "}");

    // Under a caller's prefix every line after the first starts with it.
    std::string nested = parent.descriptionWithMultilinePrefix("| ");
    std::size_t lines = 0;
    for (std::size_t at = nested.find('\n'); at != std::string::npos; at = nested.find('\n', at + 1)) {
        EXPECT_EQ(nested.substr(at + 1, 2), "| ");
        ++lines;
    }
    EXPECT_EQ(lines, 15u);
    EXPECT_TRUE(nested.ends_with("\n| }"));
}

TEST(SWDescriptionBuilderTests, EmptySectionsStayOnOneLineOrNameTheirEmptiness) {
    Plain object;
    SWDescriptionBuilder builder(&object);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, {}, [] {});
    EXPECT_EQ(builder.build(), proemOf(&object) + ">");

    builder.appendBodySectionWithNameMultilinePrefixBlock({}, {}, [&] {
        builder.appendArraySectionWithNameSkipIfEmpty(Value::Array(), "skipped", true);
        builder.appendArraySectionWithNameSkipIfEmpty(Value::Array(), "timers", false);
        builder.appendDictionarySectionWithNameSkipIfEmpty(Value::Dictionary(), "plugins", false);
    });
    EXPECT_EQ(builder.build(), proemOf(&object) + "> {\n    timers = [];\n    plugins = {};\n}");
}

TEST(SWDescriptionBuilderTests, ObjectsAreSuccinctInTheProemAndFullInDebugMode) {
    auto leaf = std::make_shared<Leaf>("kid", "small");
    std::string succinct = proemOf(leaf.get()) + "; name = kid>";

    SWDescriptionBuilder builder;
    builder.appendObjectWithName(leaf, "leaf");
    EXPECT_EQ(builder.build(), "leaf = " + succinct);

    SWDescriptionBuilder debug;
    debug.setUseDebugDescription(true);
    debug.appendObjectWithName(leaf, "leaf");
    EXPECT_EQ(debug.build(), "leaf = " + succinct + " {\n    detail = small;\n}");
}

TEST(SWDescriptionBuilderTests, ClassLevelHelpersFollowWhatTheObjectProvides) {
    auto leaf = std::make_shared<Leaf>("kid", "small");
    auto plain = std::make_shared<Plain>();
    EXPECT_EQ(SWDescriptionBuilder::succinctDescriptionForObject(leaf), leaf->succinctDescription());
    EXPECT_EQ(SWDescriptionBuilder::descriptionForObject(leaf), leaf->descriptionWithMultilinePrefix({}));
    EXPECT_EQ(SWDescriptionBuilder::descriptionForObject(plain), plain->description());
    EXPECT_EQ(SWDescriptionBuilder::descriptionForObject(std::shared_ptr<Plain>()), "(null)");
}

} // namespace
