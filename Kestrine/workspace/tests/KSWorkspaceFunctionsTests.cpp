#include "workspace/KSWorkspaceFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KSWorkspaceFunctionsTests, URLsWithoutAnApplicationSayWhy) {
    using R = KSWorkspaceURLLookupResult;
    const std::vector<std::pair<std::string, R>> cases = {
        {"", R::MalformedURL},
        {"no scheme", R::MalformedURL},
        {":nothing", R::MalformedURL},
        {"1tel:123", R::MalformedURL},
        {"search:", R::MalformedURL},
        {"SEARCH:///path", R::MalformedURL},
        {"search://host/path", R::NoApplicationForScheme},
        {"notes:open", R::NoApplicationForScheme},
        {"x-test+a.b:1", R::NoApplicationForScheme},
    };
    for (const auto& [url, expected] : cases) {
        R result = R::Found;
        std::string resolved = "unchanged";
        EXPECT_EQ(KSWorkspaceApplicationIdentifierForURL(url, &result, false, &resolved), std::nullopt)
            << url;
        EXPECT_EQ(result, expected) << url;
        EXPECT_EQ(resolved, "unchanged") << url;
        EXPECT_FALSE(KSWorkspaceURLIsHandledInternally(url)) << url;
    }
}
