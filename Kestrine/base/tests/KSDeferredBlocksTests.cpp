#include "base/KSDeferredBlocks.h"

#include <gtest/gtest.h>

#include <string>

// Held work runs once, in order; work deferred while it runs waits for the
// next run, and a run asked for from inside a run does nothing.
TEST(KSDeferredBlocksTests, HeldBlocksRunOnceInOrderAndWhatTheyDeferWaits) {
    KSDeferredBlocks deferred;
    std::string ran;
    deferred.defer([&] { ran += "a"; });
    deferred.defer([&] {
        ran += "b";
        deferred.defer([&] { ran += "c"; });
        deferred.run();
    });
    deferred.run();
    EXPECT_EQ(ran, "ab");
    deferred.run();
    EXPECT_EQ(ran, "abc");
    deferred.run();
    EXPECT_EQ(ran, "abc");

    deferred.defer([&] { ran += "d"; });
    deferred.clear();
    deferred.run();
    EXPECT_EQ(ran, "abc");
}
