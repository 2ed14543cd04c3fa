/*
 * Keeps a table from icon identifier to the function its launch runs, filled by the add method and
 * read by the perform method.
 */
#include "car/KSCorvidFakeIconOperationController.h"

void KSCorvidFakeIconOperationController::addLaunchOperationWithDisplayID(Operation operation,
                                                                          const std::string& displayID) {
    _launchOperationForDisplayIDMap[displayID] = std::move(operation);
}

bool KSCorvidFakeIconOperationController::performOperationForFakeIconWithDisplayID(
    const std::string& displayID) const {
    const auto found = _launchOperationForDisplayIDMap.find(displayID);
    // A stored function may be empty, and calling it would throw, so it counts as missing.
    if (found == _launchOperationForDisplayIDMap.end() || !found->second) {
        return false;
    }
    // A copy: the operation may replace the table's entries.
    const Operation operation = found->second;
    operation();
    return true;
}
