#pragma once

#include <functional>
#include <string>

// Runs `completion` after an unlock when the device is passcode-locked and
// the bulletin action `needsUnlock` (it requires authentication or opens an
// application in front): the unlock request (source 10, intent 2, named
// `requesterName`) goes to the lock manager, which calls the completion with
// its outcome, and the answer is true. Otherwise nothing runs and the answer
// is false: the caller goes on at once. Main thread.
bool KSBulletinActionUnlockIfNeeded(const std::string& requesterName, bool needsUnlock,
                                    std::function<void(bool unlocked)> completion);
