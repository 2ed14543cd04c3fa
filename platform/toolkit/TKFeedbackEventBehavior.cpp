/*
 * Fetches the one shared object from the singleton registry, passing the factory that makes it.
 */
#include "toolkit/TKFeedbackEventBehavior.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKFeedbackEventBehavior> TKFeedbackEventBehavior::sharedInstance() {
    return SharedInstance<TKFeedbackEventBehavior>::get(
        [] { return std::make_shared<TKFeedbackEventBehavior>(); });
}
