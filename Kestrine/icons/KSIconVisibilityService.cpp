#include "icons/KSIconVisibilityService.h"

#include "applications/KSApplicationController.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"

namespace {

// The icons of a user-information array of the model.
std::vector<std::shared_ptr<KSIcon>> iconsOf(const Value& icons) {
    std::vector<std::shared_ptr<KSIcon>> result;
    for (const Value& value : icons.arrayValue()) {
        if (auto icon = std::dynamic_pointer_cast<KSIcon>(value.objectValue())) {
            result.push_back(std::move(icon));
        }
    }
    return result;
}

// The bookmark icon of a notification's "icon", nullptr for any other icon.
std::shared_ptr<KSIcon> bookmarkIconOf(const Notification& notification) {
    auto icon = std::dynamic_pointer_cast<KSIcon>(notification.userInfo()["icon"].objectValue());
    return icon && icon->isBookmarkIcon() ? icon : nullptr;
}

} // namespace

std::shared_ptr<KSIconVisibilityService> KSIconVisibilityService::withIconModel(std::shared_ptr<KSIconModel> iconModel) {
    auto service = std::shared_ptr<KSIconVisibilityService>(new KSIconVisibilityService(std::move(iconModel)));
    const std::weak_ptr<KSIconVisibilityService> weakService = service;
    for (const std::string_view name :
         {std::string_view(KSIconModel::KSIconModelVisibilityDidChangeNotification), KSInstalledApplicationsDidChangeNotification,
          std::string_view(KSIconModel::KSIconModelDidAddIconNotification),
          std::string_view(KSIconModel::KSIconModelWillRemoveIconNotification),
          std::string_view(KSIconModel::KSIconModelDidLayoutIconStateNotification)}) {
        NotificationCenter::defaultCenter()->addObserver(
            weakService, std::string(name), nullptr, [weakService](const Notification& notification) {
                if (const auto self = weakService.lock()) {
                    self->_visibleIdentifiersChanged(std::make_shared<Notification>(
                        notification.name(), notification.object(), notification.userInfo()));
                }
            });
    }
    service->_visibleIdentifiersChanged(nullptr);
    return service;
}

KSIconVisibilityService::KSIconVisibilityService(std::shared_ptr<KSIconModel> iconModel)
    : _iconModel(std::move(iconModel)) {}

KSIconVisibilityService::~KSIconVisibilityService() { NotificationCenter::defaultCenter()->removeObserver(this); }

std::shared_ptr<const KSIconVisibilityService::IdentifierSet> KSIconVisibilityService::iconStateDisplayIdentifiers() const {
    const std::lock_guard<std::mutex> lock(_iconStateDisplayIdentifiersLock);
    return _iconStateDisplayIdentifiers;
}

void KSIconVisibilityService::_visibleIdentifiersChanged(std::shared_ptr<const Notification> notification) {
    // The service and the notification are held until the update has run, so
    // updates run on the main thread one after another, in the order of the calls.
    DispatchQueue::main()->async([self = sharedFromThis<KSIconVisibilityService>(), notification] {
        self->_update(notification.get());
    });
}

void KSIconVisibilityService::_update(const Notification* notification) {
    if (notification && notification->name() != KSInstalledApplicationsDidChangeNotification &&
        notification->object().get() != static_cast<const Object*>(_iconModel.get())) {
        return;
    }
    const std::shared_ptr<const IdentifierSet> published = iconStateDisplayIdentifiers();
    IdentifierSet identifiers = published ? *published : IdentifierSet();
    const std::string name = notification ? notification->name() : std::string();
    const Value& userInfo = notification ? notification->userInfo() : Value::null();
    if (name == KSIconModel::KSIconModelVisibilityDidChangeNotification) {
        for (const std::shared_ptr<KSIcon>& icon : iconsOf(userInfo[KSIconModel::KSIconModelIconsToShowKey])) {
            if (icon->isApplicationIcon() && icon->applicationBundleID()) {
                identifiers.insert(*icon->applicationBundleID());
            }
        }
        for (const std::shared_ptr<KSIcon>& icon : iconsOf(userInfo[KSIconModel::KSIconModelIconsToHideKey])) {
            if (icon->isApplicationIcon() && icon->applicationBundleID()) {
                identifiers.erase(*icon->applicationBundleID());
            }
        }
    } else if (name == KSInstalledApplicationsDidChangeNotification) {
        for (const std::string_view key : {KSInstalledApplicationsAddedBundleIDs, KSInstalledApplicationsModifiedBundleIDs}) {
            for (const Value& bundleIdentifier : userInfo[key].arrayValue()) {
                const std::shared_ptr<KSLeafIcon> icon =
                    _iconModel->applicationIconForBundleIdentifier(bundleIdentifier.stringValue({}));
                if (icon && _iconModel->isIconVisible(icon.get())) {
                    identifiers.insert(bundleIdentifier.stringValue());
                }
            }
        }
        for (const Value& bundleIdentifier : userInfo[KSInstalledApplicationsRemovedBundleIDs].arrayValue()) {
            identifiers.erase(bundleIdentifier.stringValue({}));
        }
    } else if (name == KSIconModel::KSIconModelDidAddIconNotification) {
        if (const std::shared_ptr<KSIcon> icon = bookmarkIconOf(*notification);
            icon && icon->leafIdentifier() && _iconModel->isIconVisible(icon.get())) {
            identifiers.insert(*icon->leafIdentifier());
        }
    } else if (name == KSIconModel::KSIconModelWillRemoveIconNotification) {
        if (const std::shared_ptr<KSIcon> icon = bookmarkIconOf(*notification); icon && icon->leafIdentifier()) {
            identifiers.erase(*icon->leafIdentifier());
        }
    } else {
        const std::vector<std::string> visible = _iconModel->visibleIconIdentifiers();
        identifiers = IdentifierSet(visible.begin(), visible.end());
    }
    if (published && *published == identifiers) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(_iconStateDisplayIdentifiersLock);
        _iconStateDisplayIdentifiers = std::make_shared<const IdentifierSet>(std::move(identifiers));
    }
    SystemNotificationCenter::sharedInstance()->post(KSIconVisibilityServiceDisplayIdentifiersChangedNotification);
}
