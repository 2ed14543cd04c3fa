/*
 * Keeps held names in a set, so adding a name twice still takes one removal, and removing a name
 * not held does nothing.
 */
#include "legacylock/KSLockScreenViewRequesterTracker.h"

void KSLockScreenViewRequesterTracker::addRequester(const std::string& requester) {
    if (!requester.empty())
        _requesters.insert(requester);
}

void KSLockScreenViewRequesterTracker::removeRequester(const std::string& requester) { _requesters.erase(requester); }

void KSLockScreenViewRequesterTracker::setRequestedForRequester(bool requested, const std::string& requester) {
    if (requested)
        addRequester(requester);
    else
        removeRequester(requester);
}
