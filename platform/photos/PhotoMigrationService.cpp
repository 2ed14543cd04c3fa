#include "photos/PhotoMigrationService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<PhotoMigrationService> PhotoMigrationService::sharedInstance() {
    return SharedInstance<PhotoMigrationService>::get([] { return std::make_shared<PhotoMigrationService>(); });
}

PhotoMigrationService::PhotoMigrationService() : _queue(DispatchQueue::serial("com.orvane.photos.migration")) {}

std::string PhotoMigrationService::retiredLibraryDirectory() {
    return FileManager::join(FileManager::join(FileManager::homeDirectory(), "Media"), "PixbookLibrary");
}

void PhotoMigrationService::checkForUnmigratedContentWithCompletion(std::function<void(bool)> completion) {
    if (!completion) {
        return;
    }
    _queue->async([completion = std::move(completion)] {
        completion(!FileManager::contentsOfDirectory(retiredLibraryDirectory()).empty());
    });
}
