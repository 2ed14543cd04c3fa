/*
 * Answers two yes-or-no questions by comparing the shared audio controller's current category and
 * route with fixed names; both are read afresh at each call and nothing is cached.
 */
#include "scenes/KSAudioCategoryUtilities.h"

#include "audio/AudioSystemController.h"

namespace {

constexpr const char* kRingtoneCategory = "Ringtone";
constexpr const char* kPhoneCallCategory = "PhoneCall";
constexpr const char* kSpeakerRoute = "Speaker";

} // namespace

bool KSIsRingtoneAudioCategoryActive() {
    return AudioSystemController::sharedInstance()->activeAudioCategory() == kRingtoneCategory;
}

bool KSIsPhoneCallOnSpeaker() {
    const auto controller = AudioSystemController::sharedInstance();
    const std::string route = controller->activeAudioRoute();
    // The category is asked for only once the route has matched.
    return route == kSpeakerRoute && controller->activeAudioCategory() == kPhoneCallCategory;
}
