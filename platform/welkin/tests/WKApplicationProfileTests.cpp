/*
 * Checks which strings pass as a bundle identifier: a table pairs each candidate with its expected
 * answer, and one further case needs an explicit length.
 */
#include "welkin/WKApplicationProfile.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(WKApplicationProfileTests, OnlyPlainIdentifiersAreSafe) {
    struct Case {
        const char* identifier;
        bool safe;
    };
    const Case cases[] = {
        {"com.orvane.camera", true},
        {"com.orvane.webapp-5F3A9C21", true},
        {"com.example.my_app", true},
        {"", false},
        {"../evil", false},
        {"com..evil", false},
        {"..", false},
        {".hidden", false},
        {"com/example", false},
        {"com\\example", false},
        {"com.example app", false},
        {"com.exämple", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationProfile::isSafeBundleIdentifier(c.identifier), c.safe) << c.identifier;
    }
    // The length 13 keeps the embedded NUL and the "x" in the view; measured as a C string it
    // would end after "com.example".
    EXPECT_FALSE(ApplicationProfile::isSafeBundleIdentifier(std::string_view("com.example\0x", 13)));
}

} // namespace
