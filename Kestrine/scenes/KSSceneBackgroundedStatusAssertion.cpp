/*
 * Ends a hold on a set of scenes at most once, through invalidate or else through the destructor;
 * an empty handler marks the hold as over.
 */
#include "scenes/KSSceneBackgroundedStatusAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <utility>

KSSceneBackgroundedStatusAssertion::KSSceneBackgroundedStatusAssertion(
    Scenes scenes, InvalidationHandler invalidationHandler)
    : _scenes(std::move(scenes)), _invalidationHandler(std::move(invalidationHandler)) {}

KSSceneBackgroundedStatusAssertion::~KSSceneBackgroundedStatusAssertion() {
    if (_invalidationHandler) {
        KSLogCommon().fault("must invalidate before releasing");
        std::exchange(_invalidationHandler, nullptr)(_scenes);
    }
}

void KSSceneBackgroundedStatusAssertion::invalidate() {
    KS_ASSERT_MAIN_THREAD();
    if (_invalidationHandler) {
        // The member is emptied before the handler runs, so a handler that calls invalidate again
        // finds nothing to do.
        std::exchange(_invalidationHandler, nullptr)(_scenes);
    }
}
