/*
 * Answers the migration query from an atomic flag and delivers the result on a private serial
 * queue, never inside the call itself.
 */
#include "photos/PhotoMigrationService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<PhotoMigrationService> PhotoMigrationService::sharedInstance() {
    return SharedInstance<PhotoMigrationService>::get([] { return std::make_shared<PhotoMigrationService>(); });
}

PhotoMigrationService::PhotoMigrationService() : _queue(DispatchQueue::serial("com.orvane.photos.migration")) {}

void PhotoMigrationService::checkForUnmigratedContentWithCompletion(Completion completion) {
    if (!completion) {
        return;
    }
    // Read at the time of the call, so a later change does not alter this answer.
    const bool has = _hasUnmigratedContent;
    _queue->async([completion = std::move(completion), has] { completion(has); });
}
