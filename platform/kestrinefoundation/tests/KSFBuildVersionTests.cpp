/*
 * Checks how build strings such as 13A297 are read, ordered and tested for equality. Reading
 * yields a shared object, or null for a string that is no build, and comparing takes a precision
 * that decides how much of the build counts. Each comparison case runs through both the string and
 * the object form, so the two have to agree.
 */
#include "kestrinefoundation/KSFBuildVersion.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

namespace {

TEST(KSFBuildVersion, ReadsBuildsAndRefusesWhatIsNotOne) {
    // Digits, one capital letter and digits again, with an optional lowercase tail that may have
    // two letters, as in 20C5032ef.
    for (const char* build : {"13A297", "17A123b", "9B176", "14A9999", "20C5032ef"}) {
        std::shared_ptr<const KSFBuildVersion> version = KSFBuildVersion::withString(build);
        ASSERT_NE(version, nullptr) << build;
        EXPECT_EQ(version->stringRepresentation(), build);
    }
    // The long number of 99999999999A1 does not fit in 32 bits, and it is refused rather than
    // wrapped.
    for (const char* notBuild : {"", "A297", "13", "13A", "13a297", "13A-297", "13A297B", "13A2 97",
                                 "-13A297", "99999999999A1", "13A297."}) {
        EXPECT_EQ(KSFBuildVersion::withString(notBuild), nullptr) << notBuild;
    }
}

TEST(KSFBuildVersion, ComparesAtEachPrecision) {
    struct Case {
        const char* build;
        const char* other;
        int precision;
        int expected;
    };
    // Precision 1 looks at the leading number alone, 2 leaves out the lowercase tail, and 0
    // compares everything. Numbers compare by value, so 13A99 comes before 13A100 although the
    // text would sort the other way.
    const Case cases[] = {
        {"13A297", "14A9999", 2, -1},  {"14A346", "14A9999", 2, -1}, {"14B72", "14A9999", 2, 1},
        {"15A372", "14A9999", 2, 1},   {"12H143", "13A297", 2, -1},  {"13A297", "13A297", 2, 0},
        {"13A297a", "13A297", 2, 0},   {"13A297a", "13A297", 0, 1},  {"13A297", "13A297b", 0, -1},
        {"13A297a", "13A297b", 0, -1}, {"13A99", "13A100", 0, -1},   {"13C75", "13A297", 1, 0},
        {"12A1", "13A297", 1, -1},     {"17A123", "16G77", 0, 1},    {"013A297", "13A297", 0, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<const KSFBuildVersion> build = KSFBuildVersion::withString(c.build);
        ASSERT_NE(build, nullptr);
        EXPECT_EQ(build->compareBuildVersionStringWithPrecision(c.other, c.precision), c.expected)
            << c.build << " vs " << c.other << " at " << c.precision;
        EXPECT_EQ(build->compareBuildVersionWithPrecision(*KSFBuildVersion::withString(c.other), c.precision),
                  c.expected);
    }
}

TEST(KSFBuildVersion, EqualBuildsAreEqualObjectsWithEqualHashes) {
    auto build = KSFBuildVersion::withString("13A297");
    // The leading zero is lost when the number is read, so both are the same build and have to
    // share a hash.
    auto same = KSFBuildVersion::withString("013A297");
    EXPECT_TRUE(ObjectsEqual(build, same));
    EXPECT_EQ(build->hash(), same->hash());
    EXPECT_FALSE(ObjectsEqual(build, KSFBuildVersion::withString("13A297a")));
    EXPECT_FALSE(ObjectsEqual(build, nullptr));
    EXPECT_EQ(build->description(), "13A297");
}

TEST(KSFBuildVersion, ComparingWithAStringThatIsNotABuildIsAProgrammingError) {
    EXPECT_THROW(KSFBuildVersion::withString("13A297")->compareBuildVersionStringWithPrecision("later", 2),
                 InternalInconsistencyException);
}

} // namespace
