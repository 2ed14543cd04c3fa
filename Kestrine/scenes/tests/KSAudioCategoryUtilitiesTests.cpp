/*
 * Sets the shared audio controller to pairs of category and route and checks the two questions the
 * shell asks of them.
 */
#include "scenes/KSAudioCategoryUtilities.h"

#include "audio/AudioSystemController.h"

#include <gtest/gtest.h>

TEST(KSAudioCategoryUtilities, AnswerFromTheActiveCategoryAndRoute) {
    struct Case {
        const char* category;
        const char* route;
        bool ringtone;
        bool callOnSpeaker;
    };
    // Names match by exact case. A call on the speaker needs both parts: "PhoneCall" with
    // "Receiver" is false, as is "phonecall" with "speaker".
    const Case cases[] = {
        {"", "Speaker", false, false},
        {"PhoneCall", "Speaker", false, true},
        {"PhoneCall", "Receiver", false, false},
        {"PhoneCall", "Headphone", false, false},
        {"Ringtone", "Speaker", true, false},
        {"ringtone", "Speaker", false, false},
        {"phonecall", "speaker", false, false},
    };
    const auto controller = AudioSystemController::sharedInstance();
    for (const auto& c : cases) {
        // Both values are set for each row, so none inherits from the row before.
        controller->setActiveAudioCategory(c.category);
        controller->setActiveAudioRoute(c.route);
        EXPECT_EQ(KSIsRingtoneAudioCategoryActive(), c.ringtone) << c.category << " on " << c.route;
        EXPECT_EQ(KSIsPhoneCallOnSpeaker(), c.callOnSpeaker) << c.category << " on " << c.route;
    }
}
