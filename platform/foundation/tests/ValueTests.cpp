/*
 * Pins down Value, a variant that holds null, numbers, text, bytes, dates, containers or objects.
 * The tests go from strict type identity through converting reads and their fallbacks to
 * containers that share storage until changed, and end with equality, hashing and the printed
 * form. Token stands in for an application object with its own equality, so that tests can tell
 * equal content from the same pointer.
 */
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

class Token : public Object {
public:
    explicit Token(int number) : _number(number) {}
    // The cast gives null for another kind of Object, which then counts as unequal. Equality and
    // hash both rest on the number alone, so equal tokens hash alike.
    bool isEqual(const Object& other) const override {
        const auto* token = dynamic_cast<const Token*>(&other);
        return token && token->_number == _number;
    }
    std::size_t hash() const override { return static_cast<std::size_t>(_number); }
    std::string description() const override { return "<Token " + std::to_string(_number) + ">"; }

private:
    int _number;
};

} // namespace

TEST(ValueTests, BooleansIntegersAndRealsStayDistinct) {
    EXPECT_EQ(Value(true).type(), Value::Type::Boolean);
    EXPECT_EQ(Value(1).type(), Value::Type::Integer);
    EXPECT_EQ(Value(1.0).type(), Value::Type::Real);
    // The type is part of equality, although typed reads convert between these values.
    EXPECT_NE(Value(true), Value(1));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(0), Value(false));
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value(std::size_t{7}), Value(7));
    // A null C string becomes the null Value, not an empty string, and an empty object pointer
    // does the same.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)), Value());
    EXPECT_EQ(Value(std::shared_ptr<Object>()), Value());
}

TEST(ValueTests, UnsignedIntegersAboveInt64MaxKeepTheirValue) {
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
    Value value(big);
    EXPECT_TRUE(value.isInteger());
    // This is true only for integers that do not fit in int64; the 5 below is built from an
    // unsigned type and still counts as an ordinary integer.
    EXPECT_TRUE(value.isUnsignedInteger());
    EXPECT_EQ(value.unsignedIntegerValue(), big);
    // integerValue clamps to the nearest int64, while asInteger answers nothing because the exact
    // value does not fit.
    EXPECT_EQ(value.integerValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(value.asInteger(), std::nullopt);
    EXPECT_DOUBLE_EQ(value.doubleValue(), 18446744073709551615.0);
    // As 64-bit patterns the two are identical, so comparing raw bits would wrongly call them
    // equal.
    EXPECT_NE(value, Value(-1));
    EXPECT_EQ(value.description(), "18446744073709551615");

    Value small(std::uint64_t{5});
    EXPECT_FALSE(small.isUnsignedInteger());
    EXPECT_EQ(small, Value(5));
}

TEST(ValueTests, TypedReadsConvertNumbersAndOtherwiseAnswerTheFallback) {
    // Reals are cut toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Value(2.9).integerValue(), 2);
    EXPECT_EQ(Value(-2.9).integerValue(), -2);
    // Out-of-range reals are clamped first, since converting them directly to an integer is
    // undefined in C++.
    EXPECT_EQ(Value(1e300).integerValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(-1e300).integerValue(), std::numeric_limits<std::int64_t>::min());
    // NaN has no nearest integer to clamp to, so it is the one number here that yields the
    // fallback.
    EXPECT_EQ(Value(std::nan("")).integerValue(7), 7);
    EXPECT_EQ(Value(-3).unsignedIntegerValue(), 0u);
    EXPECT_EQ(Value(true).integerValue(), 1);
    EXPECT_TRUE(Value(3).boolValue());
    // Zero converts to false, so the fallback of true is not used; it is for values that cannot be
    // converted, such as the text below.
    EXPECT_FALSE(Value(0.0).boolValue(true));
    EXPECT_DOUBLE_EQ(Value(3).doubleValue(), 3.0);

    Value text("hello");
    EXPECT_EQ(text.integerValue(9), 9);
    EXPECT_TRUE(text.boolValue(true));
    EXPECT_EQ(Value(4).stringValue(), "");
    EXPECT_EQ(Value(4).stringValue("none"), "none");
    EXPECT_EQ(text.stringValue("none"), "hello");
    EXPECT_TRUE(text.dataValue().empty());
    EXPECT_TRUE(text.arrayValue().empty());
    EXPECT_EQ(text.objectValue(), nullptr);
    EXPECT_EQ(Value(1).dateValue(Date::distantFuture()), Date::distantFuture());

    // The "as" reads are stricter and answer nothing instead of a fallback: the integer 1 is not a
    // boolean, and 1.5 is not cut to an integer. An integer is still accepted as a double.
    EXPECT_EQ(Value(true).asBool(), true);
    EXPECT_EQ(Value(1).asBool(), std::nullopt);
    EXPECT_EQ(Value(1.5).asInteger(), std::nullopt);
    EXPECT_EQ(Value(2).asDouble(), 2.0);
    EXPECT_EQ(text.asString(), "hello");
    EXPECT_EQ(Value(1).asString(), std::nullopt);
}

TEST(ValueTests, ReadsOfAbsentKeysAndIndicesAnswerNull) {
    const Value dictionary{{"a", 1}};
    const Value array = Value::array({1, 2});
    const Value number(3);
    EXPECT_EQ(dictionary["a"], Value(1));
    EXPECT_TRUE(dictionary["b"].isNull());
    EXPECT_TRUE(dictionary.contains("a"));
    EXPECT_FALSE(array.contains("a"));
    EXPECT_EQ(array[1], Value(2));
    // Index 2 is one past the end; it answers null instead of throwing.
    EXPECT_TRUE(array[2].isNull());
    // Subscripting something that is not a container also gives null, so chained lookups need no
    // type check at each step.
    EXPECT_TRUE(number["a"].isNull());
    EXPECT_TRUE(number[0].isNull());
    EXPECT_EQ(number.count(), 0u);
    EXPECT_EQ(array.count(), 2u);
    EXPECT_EQ(dictionary.count(), 1u);
}

TEST(ValueTests, CopiesShareUntilOneIsChanged) {
    Value original{{"inner", Value{{"k", 1}}}, {"list", Value::array({1})}};
    Value copy = original;
    // Equal addresses show that the copy shares the original's storage.
    EXPECT_EQ(&copy.dictionaryValue(), &original.dictionaryValue());

    // The nested dictionary is shared as well, so a change has to separate both levels:
    // mutableDictionary the outer one, set the inner one. Separating just the outer level would
    // let the 2 show up in the original.
    copy.mutableDictionary()["inner"].set("k", 2);
    copy.mutableDictionary()["list"].append(2);
    copy.set("new", true);
    copy.remove("missing");

    EXPECT_EQ(original, (Value{{"inner", Value{{"k", 1}}}, {"list", Value::array({1})}}));
    EXPECT_EQ(copy, (Value{{"inner", Value{{"k", 2}}}, {"list", Value::array({1, 2})}, {"new", true}}));

    // A value that is not shared changes in place.
    const auto* storage = &copy.dictionaryValue();
    copy.remove("new");
    // After the earlier changes the copy is the sole owner of its storage, so removing a key needs
    // no new one.
    EXPECT_EQ(&copy.dictionaryValue(), storage);
    EXPECT_FALSE(copy.contains("new"));
}

TEST(ValueTests, NullBecomesAContainerOnFirstUseAndOtherTypesRefuseMutation) {
    Value dictionary;
    // The first call decides what null turns into: set makes a dictionary, append an array.
    dictionary.set("a", 1);
    EXPECT_TRUE(dictionary.isDictionary());
    Value array;
    array.append("x");
    EXPECT_EQ(array, Value::array({"x"}));
    Value nothing;
    // There is nothing to remove from null, so it stays null and does not become an empty
    // dictionary.
    nothing.remove("a");
    EXPECT_TRUE(nothing.isNull());

    Value number(1);
    EXPECT_THROW(number.append(2), InternalInconsistencyException);
    EXPECT_THROW(number.set("a", 2), InternalInconsistencyException);
    // Containers do not turn into one another either, because that would lose the array's content.
    EXPECT_THROW(array.mutableDictionary(), InternalInconsistencyException);
    EXPECT_THROW(number.remove("a"), InternalInconsistencyException);
}

TEST(ValueTests, EqualValuesHashAlike) {
    auto token = std::make_shared<Token>(4);
    // NaN equals itself here, unlike in C++, so it can be found again in a hashed set. 0.0 and
    // -0.0 are equal but differ in their bits, so the hash cannot use those directly. The tokens
    // are separate objects with the same number.
    const std::vector<std::pair<Value, Value>> equalPairs = {
        {Value(std::nan("")), Value(std::nan(""))},
        {Value(0.0), Value(-0.0)},
        {Value(Value::Bytes{1, 2}), Value::data("\x01\x02", 2)},
        {Value(std::shared_ptr<Object>(token)), Value(std::make_shared<Token>(4))},
        {Value{{"a", Value::array({1, "b"})}}, Value{{"a", Value::array({1, "b"})}}},
    };
    for (const auto& [a, b] : equalPairs) {
        EXPECT_EQ(a, b) << a.description();
        EXPECT_EQ(a.hash(), b.hash()) << a.description();
    }
    EXPECT_NE(Value(std::shared_ptr<Object>(token)), Value(std::make_shared<Token>(5)));
    EXPECT_NE((Value{{"a", 1}}), (Value{{"a", 2}}));
    EXPECT_NE(Value::array({1, 2}), Value::array({2, 1}));

    std::unordered_set<Value> set{Value("x"), Value(1), Value(1.0), Value(true), Value("x")};
    // Five entries leave four: the second "x" is a duplicate, while 1, 1.0 and true stay apart.
    EXPECT_EQ(set.size(), 4u);
}

TEST(ValueTests, DescriptionIsReadableAndStable) {
    // The keys are deliberately out of order in places. The byte string starts with a zero, so its
    // length is passed explicitly.
    Value value{
        {"bundle", "com.example.app"},
        {"count", 3},
        {"empty", Value(Value::Dictionary{})},
        {"flag", true},
        {"list", Value::array({1.0, 2.5, Value(), Value(Value::Array{})})},
        {"name", "Two words"},
        {"looksLikeANumber", "42"},
        {"quote", "say \"hi\"\n"},
        {"data", Value::data("\x00\x01\x02\x03\xfe", 5)},
        {"when", Date::withTimeIntervalSinceReferenceDate(0)},
        {"token", Value(std::make_shared<Token>(9))},
    };
    // Keys come out sorted, which keeps the text the same from run to run. Bytes are grouped in
    // fours, and whole reals keep their ".0" to differ from integers. Strings are quoted if they
    // contain spaces or characters to escape, or would read as another type, like "42".
    EXPECT_EQ(value.description(), "{\n"
                                   "    bundle = com.example.app;\n"
                                   "    count = 3;\n"
                                   "    data = <00010203 fe>;\n"
                                   "    empty = {};\n"
                                   "    flag = true;\n"
                                   "    list = (\n"
                                   "        1.0,\n"
                                   "        2.5,\n"
                                   "        null,\n"
                                   "        ()\n"
                                   "    );\n"
                                   "    looksLikeANumber = \"42\";\n"
                                   "    name = \"Two words\";\n"
                                   "    quote = \"say \\\"hi\\\"\\n\";\n"
                                   "    token = <Token 9>;\n"
                                   "    when = 2001-01-01 00:00:00 +0000;\n"
                                   "}");
    // Without the quotes this string would look just like the boolean, and the empty one below
    // would vanish.
    EXPECT_EQ(Value("true").description(), "\"true\"");
    EXPECT_EQ(Value("").description(), "\"\"");
    EXPECT_EQ(Value(-1.5e300).description(), "-1.5e+300");
}
