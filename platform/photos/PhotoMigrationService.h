#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

class DispatchQueue;

// What is left to move from the retired photo application's library, a
// folder under the home directory ("Media/PixbookLibrary"), into the photo
// library. A singleton of the registry; safe from any thread.
class PhotoMigrationService final : public Object {
public:
    static std::shared_ptr<PhotoMigrationService> sharedInstance();

    PhotoMigrationService();

    // <home>/Media/PixbookLibrary
    static std::string retiredLibraryDirectory();

    // Whether anything is still in the retired library; the completion runs on the service's queue.
    void checkForUnmigratedContentWithCompletion(std::function<void(bool hasUnmigratedContent)> completion);

private:
    const std::shared_ptr<DispatchQueue> _queue;
};
