/*
 * Walks one client through refused options, a successful caching and the uncaching that ends it.
 */
#include "escrow/ESCClient.h"

#include <gtest/gtest.h>

#include <string>

TEST(ESCClientTests, APassphraseIsCachedOnlyWhenGivenAndGoesWhenUncached) {
    ESCClient client;
    EXPECT_FALSE(client.cachePassphraseWithOptions({}));
    // Covers a value of the wrong type; the next line covers an empty string. Neither may leave
    // anything cached.
    EXPECT_FALSE(client.cachePassphraseWithOptions({{std::string(ESCClient::kPassphraseKey), Value(7)}}));
    EXPECT_FALSE(client.cachePassphraseWithOptions({{std::string(ESCClient::kPassphraseKey), Value("")}}));
    EXPECT_FALSE(client.isPassphraseCached());

    EXPECT_TRUE(client.cachePassphraseWithOptions({{std::string(ESCClient::kPassphraseKey), Value("2580")}}));
    EXPECT_TRUE(client.isPassphraseCached());
    client.uncachePassphraseWithOptions({});
    EXPECT_FALSE(client.isPassphraseCached());
}
