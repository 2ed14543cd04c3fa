/*
 * Exercises the wallpaper service from the client's side, with messages sent through the system
 * service facility under a made-up process identity. The fixture gives the two variants pictures
 * of opposite shape, so the size of a returned thumbnail shows which one was served. The helpers
 * register a process, send a message and drain the run loop, then turn the reply into a size. The
 * tests tell three outcomes apart: a reply with image data, a reply whose data is null, and no
 * reply at all.
 */
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperServer.h"

#include "kestrineservices/KSSWallpaperServiceKeys.h"

#include "dispatch/RunLoop.h"
#include "foundation/CaptureLogSink.h"
#include "foundation/LogCapture.h"
#include "graphics/TKImage.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSystemServiceClient.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two different pids, so the entitled and the plain process can stand in the shared process table
// side by side.
constexpr pid_t kEntitledPID = 4301;
constexpr pid_t kPlainPID = 4302;

// The process is entered in the table before the token for its pid is made, so the client's
// entitlements can be looked up by that pid. Pid 4301 becomes settings4301.
std::shared_ptr<WKSystemServiceClient> client(pid_t pid, bool entitled) {
    SWProcessTable::Process process;
    process.processName = "settings" + std::to_string(pid);
    process.entitlements = entitled ? Value{{std::string(KSSWallpaperFetchServiceEntitlement), true}}
                                    : Value(Value::Dictionary());
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
    return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(pid));
}

class KSWallpaperServerTests : public ::testing::Test {
protected:
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSShellServices::current().wallpaper().wallpaperController();
        // Both variants are set anew for each test, so the one that removes the home picture
        // leaves no gap for the next. Upright 40 by 80 is the lock screen, wide 80 by 40 the home
        // screen.
        controller->setWallpaperImageForVariant(picture(40, 80), KSWallpaperVariantLockScreen);
        controller->setWallpaperImageForVariant(picture(80, 40), KSWallpaperVariantHomeScreen);
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    static std::shared_ptr<TKImage> picture(int width, int height) {
        auto pixels = std::make_shared<TKPixelBuffer>(width, height);
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                      TKImageAlphaInfo::None);
    }

    // The reply, or none when there was none.
    static std::optional<Value> send(std::int64_t type, Value payload, const std::shared_ptr<WKSystemServiceClient>& from) {
        // The callback writes to this local by reference, so the run loop is drained before
        // returning. The optional keeps "never answered" apart from "answered without data".
        std::optional<Value> reply;
        EXPECT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
            KSSWallpaperServiceIdentifier, type, std::move(payload), from, [&reply](const Value& answer) { reply = answer; }));
        RunLoop::runUntilIdle();
        return reply;
    }
    // The size of the thumbnail in the reply; zero without one.
    static Size thumbnailSize(const std::optional<Value>& reply) {
        // No reply, a reply without data and data that does not decode all end as a zero size,
        // which matches neither picture.
        if (!reply || !(*reply)[kKSSWallpaperServiceClientMessageKeyImageData].isData()) return {};
        const auto image = TKImage::imageWithData((*reply)[kKSSWallpaperServiceClientMessageKeyImageData].dataValue());
        return image ? image->size() : Size{};
    }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

TEST_F(KSWallpaperServerTests, AnEntitledClientGetsTheVariantsThumbnail) {
    const auto entitled = client(kEntitledPID, true);
    // Variant 1 is the home screen, hence the wide size.
    EXPECT_EQ(thumbnailSize(send(0, Value{{std::string(kKSSWallpaperServiceClientMessageKeyVariant), 1}}, entitled)),
              (Size{80, 40}));
    // Without the key the lock screen's.
    EXPECT_EQ(thumbnailSize(send(0, Value(Value::Dictionary()), entitled)), (Size{40, 80}));

    // Its creation lies between two trace points.
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    // Looks for the first start code and expects the end code right behind it, with no other trace
    // point between. Both asserts guard the iterator before it is read.
    const auto start = std::find(codes.begin(), codes.end(), 730083512u);
    ASSERT_NE(start, codes.end());
    ASSERT_NE(start + 1, codes.end());
    EXPECT_EQ(*(start + 1), 730083516u);
}

TEST_F(KSWallpaperServerTests, RefusedRequestsGetAnEmptyReply) {
    const auto entitled = client(kEntitledPID, true);
    const std::string key(kKSSWallpaperServiceClientMessageKeyVariant);
    // Besides plain out-of-range values, two numbers probe narrowing: cut to 32 bits, 1 << 32
    // becomes 0 and 0xFFFFFFFF00000001 becomes 1, both valid variants. The range must therefore be
    // checked on the full value. A string "1" and a payload that is no dictionary are refused too.
    for (const Value& payload :
         {Value{{key, 2}}, Value{{key, -1}}, Value{{key, Value(std::uint64_t{1} << 32)}},
          Value{{key, Value(std::uint64_t{0xFFFFFFFF00000001})}}, Value{{key, "1"}}, Value("not a dictionary")}) {
        const auto reply = send(0, payload, entitled);
        ASSERT_TRUE(reply) << payload.description();
        EXPECT_TRUE((*reply)[kKSSWallpaperServiceClientMessageKeyImageData].isNull()) << payload.description();
    }
    // The payload is one that an entitled client gets a picture for, so the missing entitlement
    // alone causes the refusal.
    const auto reply = send(0, Value{{key, 1}}, client(kPlainPID, false));
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)[kKSSWallpaperServiceClientMessageKeyImageData].isNull());
}

TEST_F(KSWallpaperServerTests, AVariantWithoutWallpaperGetsNoData) {
    // Removes only the home picture. The lock screen still has one, so null data also shows that
    // it is not sent as a substitute.
    controller->setWallpaperImageForVariant(nullptr, KSWallpaperVariantHomeScreen);
    const auto reply = send(0, Value{{std::string(kKSSWallpaperServiceClientMessageKeyVariant), 1}},
                            client(kEntitledPID, true));
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)[kKSSWallpaperServiceClientMessageKeyImageData].isNull());
}

TEST_F(KSWallpaperServerTests, AnotherMessageTypeIsLoggedAndNotAnswered) {
    // Capture has to span the send, whose drain is when the handler may run. Client and payload
    // would be fine for type 0, which leaves the type as the only reason for the log line.
    const auto sink = LogCapture::begin();
    EXPECT_FALSE(send(1, Value(Value::Dictionary()), client(kEntitledPID, true)));
    LogCapture::end();
    EXPECT_EQ(sink->recordsContaining("sent a message with an unknown format. Ignoring request.").size(), 1u);
}

} // namespace
