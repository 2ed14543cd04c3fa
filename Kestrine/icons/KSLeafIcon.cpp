#include "icons/KSLeafIcon.h"

#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A data source is the object of its own notifications.
std::shared_ptr<Object> objectOfSource(const std::shared_ptr<KSLeafIconDataSource>& source) {
    auto object = std::dynamic_pointer_cast<Object>(source);
    KS_ASSERT(object != nullptr, "a leaf icon data source must be an Object");
    return object;
}

} // namespace

KSLeafIcon::KSLeafIcon(std::string leafIdentifier, std::optional<std::string> applicationBundleID)
    : _leafIdentifier(std::move(leafIdentifier)), _applicationBundleID(std::move(applicationBundleID)) {}

void KSLeafIcon::addIconDataSource(const std::shared_ptr<KSLeafIconDataSource>& dataSource) {
    if (dataSource && std::ranges::find(_dataSources, dataSource) == _dataSources.end()) {
        _dataSources.push_back(dataSource);
        std::weak_ptr<KSLeafIcon> weakSelf = sharedFromThis<KSLeafIcon>();
        NotificationCenter::defaultCenter()->addObserver(
            weakSelf, std::string(KSLeafIconDataSourceDidInvalidateNotification), objectOfSource(dataSource),
            [weakSelf](const Notification& notification) {
                auto self = weakSelf.lock();
                auto source = std::dynamic_pointer_cast<KSLeafIconDataSource>(notification.object());
                if (self && source) {
                    self->removeIconDataSource(source);
                }
            });
    }
    _updateActiveDataSource();
}

void KSLeafIcon::removeIconDataSource(const std::shared_ptr<KSLeafIconDataSource>& dataSource) {
    const auto position = std::ranges::find(_dataSources, dataSource);
    if (position != _dataSources.end()) {
        NotificationCenter::defaultCenter()->removeObserver(
            this, KSLeafIconDataSourceDidInvalidateNotification, objectOfSource(dataSource).get());
        _dataSources.erase(position);
        if (dataSource == _activeDataSource) {
            _stopObservingActiveDataSource();
            _activeDataSource = nullptr;
        }
    }
    if (!_activeDataSource) {
        _updateActiveDataSource();
    }
}

void KSLeafIcon::_updateActiveDataSource() {
    std::shared_ptr<KSLeafIconDataSource> candidate;
    for (const auto& source : _dataSources) {
        if (!candidate || source->iconPriority(*this) > candidate->iconPriority(*this)) {
            candidate = source;
        }
    }
    if (candidate == _activeDataSource) {
        return;
    }
    if (_activeDataSource) {
        _stopObservingActiveDataSource();
        _activeDataSource = nullptr;
    }
    if (candidate) {
        _activeDataSource = candidate;
        _observeActiveDataSource();
        _noteActiveDataSourceDidChangeAndReloadIcon(true);
    }
}

void KSLeafIcon::_observeActiveDataSource() {
    const std::shared_ptr<Object> source = objectOfSource(_activeDataSource);
    std::weak_ptr<KSLeafIcon> weakSelf = sharedFromThis<KSLeafIcon>();
    auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSLeafIconDataSourceDidChangeNotification), source,
                        [weakSelf](const Notification&) {
                            if (auto self = weakSelf.lock()) {
                                self->_noteActiveDataSourceDidChangeAndReloadIcon(false);
                            }
                        });
    center->addObserver(weakSelf, std::string(KSLeafIconDataSourceDidGenerateImageNotification), source,
                        [weakSelf](const Notification& notification) {
                            if (auto self = weakSelf.lock()) {
                                self->_noteActiveDataSourceDidGenerateImageNotification(notification);
                            }
                        });
}

void KSLeafIcon::_stopObservingActiveDataSource() {
    const Object* source = objectOfSource(_activeDataSource).get();
    auto center = NotificationCenter::defaultCenter();
    center->removeObserver(this, KSLeafIconDataSourceDidChangeNotification, source);
    center->removeObserver(this, KSLeafIconDataSourceDidGenerateImageNotification, source);
}

void KSLeafIcon::_noteActiveDataSourceDidChangeAndReloadIcon(bool reload) {
    _notifyAccessoriesDidUpdate();
    _notifyLaunchEnabledDidChange();
    if (reload) {
        reloadIconImage();
    }
}

void KSLeafIcon::_noteActiveDataSourceDidGenerateImageNotification(const Notification& notification) {
    const Value& format = notification.userInfo()[KSLeafIconDataSourceDidGenerateImageFormatKey];
    if (format.isNull()) {
        reloadIconImage();
        return;
    }
    const std::int64_t value = format.integerValue(-1);
    if (!KSIconImageFormatIsValid(static_cast<int>(value)) || value != static_cast<int>(value)) {
        // Nothing can say which image changed: take them all again.
        KSLogIcon().error("%@: data source named no valid image format (%@); reloading every image",
                          _leafIdentifier, format);
        reloadIconImage();
        return;
    }
    _noteActiveDataSourceDidGenerateIconFormat(static_cast<int>(value));
}

void KSLeafIcon::_noteActiveDataSourceDidGenerateIconFormat(int format) {
    if (std::shared_ptr<TKImage> image = generateIconImage(format)) {
        _cacheIconImageForFormat(std::move(image), format);
    }
    reloadIconImagePurgingImageCache(false);
}

bool KSLeafIcon::isEqual(const Object& other) const {
    if (this == &other) {
        return true;
    }
    const auto* leaf = dynamic_cast<const KSLeafIcon*>(&other);
    return leaf && leaf->_leafIdentifier == _leafIdentifier;
}

std::size_t KSLeafIcon::hash() const {
    return std::hash<std::string>()(_leafIdentifier);
}

std::string KSLeafIcon::description() const {
    return KSIcon::description() + " " + _leafIdentifier;
}

std::shared_ptr<KSLeafIcon> KSLeafIcon::copy() const {
    auto copy = std::make_shared<KSLeafIcon>(_leafIdentifier, _applicationBundleID);
    _copyStateInto(*copy);
    return copy;
}

void KSLeafIcon::_copyStateInto(KSLeafIcon& copy) const {
    if (isUninstalled()) {
        copy.setUninstalled();
    }
    if (_dataSourceAtUninstallation) {
        copy._dataSourceAtUninstallation = _dataSourceAtUninstallation;
    }
    for (const auto& source : _dataSources) {
        copy.addIconDataSource(source);
    }
}

std::shared_ptr<TKImage> KSLeafIcon::generateIconImage(int format) {
    return _activeDataSource ? _activeDataSource->iconImageWithFormat(*this, format) : nullptr;
}

std::shared_ptr<TKImage> KSLeafIcon::getGenericIconImage(int format) {
    if (_activeDataSource) {
        if (auto image = _activeDataSource->iconDefaultImageWithFormat(*this, format)) {
            return image;
        }
    }
    return KSIcon::getGenericIconImage(format);
}

std::optional<std::string> KSLeafIcon::displayNameForLocation(KSIconLocation location) const {
    return _activeDataSource ? _activeDataSource->iconDisplayNameForLocation(*this, location) : std::nullopt;
}

bool KSLeafIcon::canEllipsizeLabel() const {
    return _activeDataSource && _activeDataSource->iconCanEllipsizeLabel(*this);
}

bool KSLeafIcon::canTightenLabel() const {
    return _activeDataSource && _activeDataSource->iconCanTightenLabel(*this);
}

KSIconProgressState KSLeafIcon::progressState() const {
    return _activeDataSource ? _activeDataSource->iconProgressState(*this) : KSIcon::progressState();
}

double KSLeafIcon::progressPercent() const {
    return _activeDataSource ? _activeDataSource->iconProgressPercent(*this) : KSIcon::progressPercent();
}

bool KSLeafIcon::progressIsPaused() const {
    return _activeDataSource ? _activeDataSource->iconProgressIsPaused(*this) : KSIcon::progressIsPaused();
}

Value KSLeafIcon::badgeNumberOrString() const {
    return _activeDataSource ? _activeDataSource->iconBadgeNumberOrString(*this)
                             : KSIcon::badgeNumberOrString();
}

std::optional<std::string> KSLeafIcon::accessoryTextForLocation(KSIconLocation location) const {
    return _activeDataSource ? _activeDataSource->iconFormattedAccessoryString(*this)
                             : KSIcon::accessoryTextForLocation(location);
}

KSIconAccessoryType KSLeafIcon::accessoryTypeForLocation(KSIconLocation location) const {
    return _activeDataSource ? _activeDataSource->iconAccessoryType(*this)
                             : KSIcon::accessoryTypeForLocation(location);
}

bool KSLeafIcon::isRecentlyUpdated() const {
    return _activeDataSource && _activeDataSource->iconIsRecentlyUpdated(*this);
}

bool KSLeafIcon::isBeta() const {
    return _activeDataSource && _activeDataSource->iconIsBeta(*this);
}

bool KSLeafIcon::isUninstallSupported() const {
    return _activeDataSource && _activeDataSource->iconSupportsUninstall(*this);
}

bool KSLeafIcon::launchEnabled() const {
    return _activeDataSource && _activeDataSource->iconAllowsLaunch(*this);
}

void KSLeafIcon::launchFromLocationContext(KSIconLocation location, const std::shared_ptr<Object>& context) {
    if (_activeDataSource) {
        _activeDataSource->iconLaunchFromLocationContext(*this, location, context);
    }
}

std::shared_ptr<const KSLaunchIntent> KSLeafIcon::launchIntentFromSource(KSLaunchSource source) {
    std::optional<KSLaunchIntent> intent = _activeDataSource ? _activeDataSource->iconLaunchIntent(*this) : std::nullopt;
    if (!intent) {
        return nullptr;
    }
    intent->source = source;
    intent->leafIdentifier = _leafIdentifier;
    return std::make_shared<const KSLaunchIntent>(std::move(*intent));
}

void KSLeafIcon::setUninstalled() {
    KSIcon::setUninstalled();
    _dataSourceAtUninstallation = _activeDataSource;
}

void KSLeafIcon::completeUninstall() {
    if (auto source = std::exchange(_dataSourceAtUninstallation, nullptr)) {
        source->iconCompleteUninstall(*this);
    }
}
