/*
 * Makes the icon of a web clip and finds the container in which a full-screen clip is shown. The
 * icon answers for its clip through the shared bookmark, which is also added as its data source.
 * Containers remember the icon they were given, and matchedWebApplication reads and updates that
 * link.
 */
#include "icons/KSBookmarkIcon.h"

#include "applications/KSApplicationController.h"
#include "applications/KSWebApplication.h"
#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "icons/KSBookmark.h"
#include "icons/KSIconStrings.h"
#include "icons/KSModelsHost.h"

#include <algorithm>

std::shared_ptr<KSBookmarkIcon> KSBookmarkIcon::withBookmark(std::shared_ptr<KSBookmark> bookmark) {
    KS_PARAMETER_ASSERT(bookmark != nullptr);
    // Copied before the bookmark is moved from: within a single call the move could be evaluated
    // first, leaving a null pointer to read the identifier through.
    std::string identifier = bookmark->identifier();
    auto icon =
        std::shared_ptr<KSBookmarkIcon>(new KSBookmarkIcon(std::move(identifier), std::move(bookmark)));
    icon->addIconDataSource(icon->_bookmark);
    return icon;
}

KSBookmarkIcon::KSBookmarkIcon(std::string leafIdentifier, std::shared_ptr<KSBookmark> bookmark)
    : KSLeafIcon(std::move(leafIdentifier), std::nullopt), _bookmark(std::move(bookmark)) {}

// The copy shares the bookmark but is a different icon object, so a container already showing the
// original does not count as showing the copy.
std::shared_ptr<KSLeafIcon> KSBookmarkIcon::copy() const {
    return withBookmark(_bookmark);
}

const std::shared_ptr<TKWebClip>& KSBookmarkIcon::webClip() const {
    return _bookmark->webClip();
}

std::optional<std::string> KSBookmarkIcon::launchURL() const {
    return _bookmark->launchURL();
}

// Despite being const, this can change a container by giving it this icon. Say w1 runs in front,
// w2 runs behind and w3 is stopped, none holding this icon: w3 is taken. If w3 were running in
// front too, w2 would be.
std::shared_ptr<KSWebApplication> KSBookmarkIcon::matchedWebApplication() const {
    std::vector<std::shared_ptr<KSWebApplication>> containers;
    for (const auto& application : KSShellServices::current().applications().applicationController()->webApplications()) {
        if (auto container = std::dynamic_pointer_cast<KSWebApplication>(application)) {
            containers.push_back(std::move(container));
        }
    }
    for (const auto& container : containers) {
        if (container->bookmarkIcon().get() == this && container->isRunning()) {
            return container;
        }
    }
    // Sorting makes the choice independent of the order in which the registry lists the
    // containers.
    std::ranges::sort(containers, {}, [](const auto& container) { return container->bundleIdentifier(); });
    const auto take = [this](const std::shared_ptr<KSWebApplication>& container) {
        container->setBookmarkIcon(sharedFromThis<KSBookmarkIcon>());
        return container;
    };
    for (const auto& container : containers) {
        if (!container->isRunning()) {
            return take(container);
        }
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // Without a host the foreground list is empty, so the first container by identifier is taken
    // even though it is running.
    const auto foreground = host ? host->mainDisplayForegroundApplications() : std::vector<std::shared_ptr<KSApplication>>{};
    for (const auto& container : containers) {
        if (std::ranges::find(foreground, container) == foreground.end()) {
            return take(container);
        }
    }
    return nullptr;
}

std::vector<std::string> KSBookmarkIcon::folderTitleOptions() const {
    return {KSIconLocalizedString("BOOKMARK_FOLDER_NAME")};
}
