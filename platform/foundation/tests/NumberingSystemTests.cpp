/*
 * Maps locale identifiers to numbering systems: one named in the identifier wins over the
 * language's usual one, and an empty name or identifier gives latn.
 */
#include "foundation/NumberingSystem.h"

#include <gtest/gtest.h>

TEST(NumberingSystemTests, NamedOrByLanguage) {
    const struct {
        const char* identifier;
        const char* system;
    } cases[] = {
        {"en-US", "latn"}, {"ar", "arab"}, {"ar-EG", "arab"}, {"ar_SA", "arab"}, {"fa-IR", "arabext"},
        {"ar-EG-u-nu-latn", "latn"}, {"hi-IN@numbers=deva", "deva"}, {"en-u-nu-", "latn"}, {"", "latn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberingSystemForLocale(Locale(c.identifier)), c.system) << c.identifier;
    }
}
