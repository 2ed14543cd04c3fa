/*
 * Covers the base behaviour of Object, the helpers for absent objects and the parameter assertion
 * macro. Sample is the smallest subclass that can show them.
 */
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"

#include <gtest/gtest.h>

namespace {

class Sample : public Object {
public:
    // Answers true so that it can be told apart from the false default given to MessageOr.
    bool flag() const { return true; }
};

} // namespace

TEST(ObjectTests, ClassNameAndDescription) {
    auto sample = std::make_shared<Sample>();
    EXPECT_EQ(sample->className(), "Sample");
    EXPECT_TRUE(sample->description().starts_with("<Sample: 0x"));
    EXPECT_TRUE(sample->isKindOf<Object>());
    EXPECT_EQ(sample->sharedFromThis<Sample>(), sample);
}

TEST(ObjectTests, NilRuleAnswersTheDefault) {
    std::weak_ptr<Sample> gone;
    // The object is gone, so the method isn't called and the default comes back. A weak pointer, a
    // shared pointer and a lambda are all accepted.
    EXPECT_FALSE(MessageOr(gone, &Sample::flag, false));
    auto live = std::make_shared<Sample>();
    std::weak_ptr<Sample> weak = live;
    EXPECT_TRUE(MessageOr(weak, &Sample::flag, false));
    EXPECT_TRUE(MessageOr(live, [](Sample& s) { return s.flag(); }, false));
}

TEST(ObjectTests, ObjectsEqualTreatsTwoAbsentObjectsAsEqual) {
    auto a = std::make_shared<Sample>();
    EXPECT_TRUE(ObjectsEqual(nullptr, nullptr));
    EXPECT_FALSE(ObjectsEqual(a.get(), nullptr));
    EXPECT_TRUE(ObjectsEqual(a.get(), a.get()));
}

TEST(ObjectTests, ParameterAssertionCarriesTextAndPlace) {
    auto fails = [](int* pointer) { KS_PARAMETER_ASSERT(pointer != nullptr); };
    try {
        fails(nullptr);
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& e) {
        // The reason quotes the condition as written in the source, so renaming the lambda's
        // parameter changes this text. The file is given without its directory.
        EXPECT_EQ(e.reason(), "Invalid parameter not satisfying: pointer != nullptr");
        EXPECT_EQ(e.file(), "ObjectTests.cpp");
        EXPECT_GT(e.line(), 0);
    }
}
