/*
 * Counts overlapping significant animations and posts one notification when the count leaves zero
 * and one when it returns there. An animation is ended either by a plain call or through a token
 * tied to the count it was added to. The search-overlay functions only post their names and share
 * no state with the count.
 */
#include "base/KSNotifications.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <string>

namespace {

// The count lives in a registry singleton so that each test starts from none.
struct KSSignificantAnimationCount {
    long count = 0;
};

std::shared_ptr<KSSignificantAnimationCount> sharedSignificantAnimations() {
    static constexpr auto make = [] { return std::make_shared<KSSignificantAnimationCount>(); };
    return SharedInstance<KSSignificantAnimationCount>::get(make);
}

KSSignificantAnimationCount& significantAnimations() { return *sharedSignificantAnimations(); }

void postWithoutObject(std::string_view name) {
    NotificationCenter::defaultCenter()->post(std::string(name));
}

} // namespace

bool KSSignificantAnimationInProgress() {
    return significantAnimations().count != 0;
}

void KSNoteSignificantAnimationWillBegin() {
    // The count goes up before the post, so an observer that asks already finds an animation in
    // progress. A second begin takes it from 1 to 2 and posts nothing.
    if (significantAnimations().count++ == 0) {
        postWithoutObject(KSSignificantAnimationWillBeginNotification);
    }
}

void KSNoteSignificantAnimationDidEnd() {
    auto& animations = significantAnimations();
    if (animations.count == 0) {
        RaiseInternalInconsistencyIn("__SignificantAnimationCount != 0", "KSNoteSignificantAnimationDidEnd");
    }
    if (--animations.count == 0) {
        postWithoutObject(KSSignificantAnimationDidEndNotification);
    }
}

KSSignificantAnimationToken KSBeginSignificantAnimation() {
    KSNoteSignificantAnimationWillBegin();
    // The token is weak, so it does not keep the count alive.
    return sharedSignificantAnimations();
}

void KSEndSignificantAnimation(const KSSignificantAnimationToken& token) {
    const std::shared_ptr<void> counted = token.lock();
    // The old count may be gone, or still held somewhere while the registry already has a new one;
    // in both cases the new count must not be lowered.
    if (counted && counted == std::static_pointer_cast<void>(sharedSignificantAnimations())) {
        KSNoteSignificantAnimationDidEnd();
    }
}

void KSPostQuesaWillAppearInHomeScreenView() {
    postWithoutObject(KSQuesaWillAppearInHomeScreenViewNotification);
}
void KSPostQuesaWillDismissInHomeScreenView() {
    postWithoutObject(KSQuesaWillDismissInHomeScreenViewNotification);
}
void KSPostQuesaDidAppearInHomeScreenView() {
    postWithoutObject(KSQuesaDidAppearInHomeScreenViewNotification);
}
void KSPostQuesaDidDismissInHomeScreenView() {
    postWithoutObject(KSQuesaDidDismissInHomeScreenViewNotification);
}
