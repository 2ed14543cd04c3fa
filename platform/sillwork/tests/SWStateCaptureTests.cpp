#include "sillwork/SWStateCapture.h"

#include "foundation/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(SWStateCaptureTests, DumpsEveryBlockInRegistrationOrder) {
    auto first = SWLogAddStateCaptureBlockWithTitle("Kestrine - First", [] { return std::string("one"); });
    auto second = SWLogAddStateCaptureBlockWithTitle("Kestrine - Second", [] { return std::string("two\nlines"); });
    auto silent = SWLogAddStateCaptureBlockWithTitle("Kestrine - Gone", [] { return std::nullopt; });
    EXPECT_EQ(SWStateCapture::sharedInstance()->dumpAll(),
              "==== Kestrine - First ====\none\n"
              "==== Kestrine - Second ====\ntwo\nlines\n");
}

TEST(SWStateCaptureTests, AnInvalidatedBlockIsNoLongerAsked) {
    int asked = 0;
    auto handle = SWLogAddStateCaptureBlockWithTitle("Kestrine - Counted", [&] {
        ++asked;
        return std::string("state");
    });
    auto other = SWLogAddStateCaptureBlockWithTitle("Kestrine - Other", [] { return std::string("other"); });
    EXPECT_TRUE(handle->isValid());
    EXPECT_EQ(SWStateCapture::sharedInstance()->captureAll().size(), 2u);

    handle->invalidate();
    handle->invalidate();
    EXPECT_FALSE(handle->isValid());
    auto entries = SWStateCapture::sharedInstance()->captureAll();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, "Kestrine - Other");
    EXPECT_EQ(asked, 1);
}

TEST(SWStateCaptureTests, ABlockMayInvalidateALaterOneDuringTheDump) {
    std::shared_ptr<SWStateCaptureHandle> later;
    auto first = SWLogAddStateCaptureBlockWithTitle("First", [&] {
        later->invalidate();
        return std::string("first");
    });
    later = SWLogAddStateCaptureBlockWithTitle("Later", [] { return std::string("later"); });
    EXPECT_EQ(SWStateCapture::sharedInstance()->dumpAll(), "==== First ====\nfirst\n");
}

TEST(SWStateCaptureTests, AHandleOutlivingItsRegistryDoesNothing) {
    auto handle = SWLogAddStateCaptureBlockWithTitle("Old", [] { return std::string("old"); });
    SingletonRegistry::resetAll();
    EXPECT_FALSE(handle->isValid());
    handle->invalidate();
    EXPECT_TRUE(SWStateCapture::sharedInstance()->captureAll().empty());
}

} // namespace
