#include "applications/KSApplicationPlaceholder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <limits>

namespace {

// Above this completed fraction a download counts as under way.
constexpr double kDownloadingFraction = 0.01;

bool isFailed(const std::shared_ptr<WKApplicationPlaceholder>& proxy) {
    return proxy && proxy->installState() == WKApplicationPlaceholderInstallState::Failed;
}

std::string downloadingLabel() { return KSIconLocalizedString("DOWNLOADING_ICON_LABEL"); }

} // namespace

std::shared_ptr<KSApplicationPlaceholder> KSApplicationPlaceholder::withBundleIdentifierDisplayNameProxy(
    std::string bundleIdentifier, std::string displayName, std::shared_ptr<WKApplicationPlaceholder> proxy) {
    auto placeholder = std::shared_ptr<KSApplicationPlaceholder>(
        new KSApplicationPlaceholder(std::move(bundleIdentifier), std::move(displayName), std::move(proxy)));
    if (placeholder->_proxy) {
        placeholder->_proxy->addObserver(placeholder);
    }
    return placeholder;
}

std::shared_ptr<KSApplicationPlaceholder>
KSApplicationPlaceholder::withProxy(std::shared_ptr<WKApplicationPlaceholder> proxy) {
    KS_PARAMETER_ASSERT(proxy != nullptr);
    std::string bundleIdentifier = proxy->bundleIdentifier();
    std::string displayName = proxy->displayName();
    return withBundleIdentifierDisplayNameProxy(std::move(bundleIdentifier), std::move(displayName),
                                                std::move(proxy));
}

KSApplicationPlaceholder::KSApplicationPlaceholder(std::string bundleIdentifier, std::string displayName,
                                                   std::shared_ptr<WKApplicationPlaceholder> proxy)
    : _bundleIdentifier(std::move(bundleIdentifier)), _displayName(std::move(displayName)),
      _proxy(std::move(proxy)) {}

KSApplicationPlaceholder::~KSApplicationPlaceholder() {
    if (_proxy) {
        _proxy->removeObserver(this);
    }
}

std::shared_ptr<TKImage> KSApplicationPlaceholder::fetchIconImageWithFormat(int format) const {
    const auto variant = IAIconVariant::forFormatScale(format, KSScaleForIconImageFormat(format));
    if (!variant) {
        return nullptr;
    }
    const auto artwork = IAIconImageMaker::glyphArtworkForIdentifierVariant(_bundleIdentifier, *variant);
    return artwork ? IAIconImageMaker::iconForImageVariantOptions(*artwork, *variant, 0) : nullptr;
}

bool KSApplicationPlaceholder::isActive() const {
    if (_invalidated || !_proxy) {
        return false;
    }
    const WKApplicationPlaceholderInstallState state = _proxy->installState();
    return state != WKApplicationPlaceholderInstallState::Cancelled && state != WKApplicationPlaceholderInstallState::Failed;
}

bool KSApplicationPlaceholder::isPrioritizable() const {
    return _proxy && _proxy->isPrioritizable();
}

bool KSApplicationPlaceholder::isPausable() const {
    if (const auto delegate = _delegate.lock(); delegate && !delegate->placeholderShouldAllowPausing(*this)) {
        return false;
    }
    return _proxy && _proxy->isPausable();
}

bool KSApplicationPlaceholder::isPaused() const {
    return _proxy && _proxy->installState() == WKApplicationPlaceholderInstallState::Paused;
}

void KSApplicationPlaceholder::prioritize() {
    if (_proxy) {
        _proxy->prioritize();
    }
}

void KSApplicationPlaceholder::pause() {
    if (_proxy) {
        _proxy->pause();
    }
}

void KSApplicationPlaceholder::resume() {
    if (_proxy) {
        _proxy->resume();
    }
}

void KSApplicationPlaceholder::cancel() {
    if (_proxy) {
        _proxy->cancel();
    }
}

bool KSApplicationPlaceholder::isCancelable() const {
    return _proxy && _proxy->isCancellable();
}

void KSApplicationPlaceholder::invalidate() {
    KS_ASSERT_MAIN_THREAD();
    if (std::exchange(_invalidated, true)) {
        return;
    }
    if (_proxy) {
        _proxy->removeObserver(this);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidInvalidateNotification),
                                              sharedFromThis<KSApplicationPlaceholder>());
}

void KSApplicationPlaceholder::_noteProxyDidChange() {
    std::weak_ptr<KSApplicationPlaceholder> weakSelf = sharedFromThis<KSApplicationPlaceholder>();
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock(); self && !self->_invalidated) {
            NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                                      self);
        }
    });
}

void KSApplicationPlaceholder::placeholderPercentCompleteDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _noteProxyDidChange();
}

void KSApplicationPlaceholder::placeholderInstallStateDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _noteProxyDidChange();
}

void KSApplicationPlaceholder::placeholderCancellabilityDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _noteProxyDidChange();
}

std::uint64_t KSApplicationPlaceholder::iconPriority(const KSLeafIcon&) const {
    return 2;
}

std::shared_ptr<TKImage> KSApplicationPlaceholder::iconImageWithFormat(const KSLeafIcon&, int format) const {
    return fetchIconImageWithFormat(format);
}

std::shared_ptr<TKImage> KSApplicationPlaceholder::iconDefaultImageWithFormat(const KSLeafIcon&, int) const {
    return nullptr;
}

std::optional<std::string> KSApplicationPlaceholder::iconDisplayNameForLocation(const KSLeafIcon&,
                                                                                KSIconLocation location) const {
    // An alert names the application itself, and a failed download has
    // nothing left to report but the name.
    if (location == KSIconLocation::AlertText || isFailed(_proxy)) {
        return _displayName;
    }
    if (isPaused()) {
        return KSIconLocalizedString("PAUSED_ICON_LABEL");
    }
    if (!_proxy) {
        return KSIconLocalizedString("WAITING_ICON_LABEL");
    }
    if (_proxy->installPhase() == WKApplicationPlaceholderInstallPhase::Installing) {
        return KSIconLocalizedString("INSTALLING_ICON_LABEL");
    }
    if (_proxy->percentComplete() < std::numeric_limits<double>::epsilon() || _proxy->installType() == 0) {
        return KSIconLocalizedString("WAITING_ICON_LABEL");
    }
    return downloadingLabel();
}

bool KSApplicationPlaceholder::iconCanEllipsizeLabel(const KSLeafIcon&) const {
    return isFailed(_proxy);
}

bool KSApplicationPlaceholder::iconCanTightenLabel(const KSLeafIcon&) const {
    return true;
}

KSIconProgressState KSApplicationPlaceholder::iconProgressState(const KSLeafIcon& icon) const {
    if (!_proxy || isFailed(_proxy) || _proxy->isRestricted() ||
        iconProgressPercent(icon) <= std::numeric_limits<double>::epsilon()) {
        return KSIconProgressState::Waiting;
    }
    return KSIconProgressState::Loading;
}

double KSApplicationPlaceholder::iconProgressPercent(const KSLeafIcon&) const {
    return _proxy ? _proxy->percentComplete() : 0;
}

bool KSApplicationPlaceholder::iconProgressIsPaused(const KSLeafIcon&) const {
    return _proxy && _proxy->installState() == WKApplicationPlaceholderInstallState::Paused;
}

Value KSApplicationPlaceholder::iconBadgeNumberOrString(const KSLeafIcon&) const {
    return Value();
}

std::optional<std::string> KSApplicationPlaceholder::iconFormattedAccessoryString(const KSLeafIcon&) const {
    return std::nullopt;
}

KSIconAccessoryType KSApplicationPlaceholder::iconAccessoryType(const KSLeafIcon&) const {
    return KSIconAccessoryType::None;
}

bool KSApplicationPlaceholder::iconIsRecentlyUpdated(const KSLeafIcon&) const {
    return false;
}

bool KSApplicationPlaceholder::iconIsBeta(const KSLeafIcon&) const {
    return false;
}

bool KSApplicationPlaceholder::iconSupportsUninstall(const KSLeafIcon&) const {
    return isCancelable();
}

bool KSApplicationPlaceholder::iconCompleteUninstall(const KSLeafIcon&) {
    return true;
}

bool KSApplicationPlaceholder::iconAllowsLaunch(const KSLeafIcon&) const {
    return true;
}

bool KSApplicationPlaceholder::iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                                             const std::shared_ptr<Object>&) {
    // A tap stops a download that runs and moves a stalled or paused one to
    // the front; a restricted download is not the user's to move.
    const bool restricted = _proxy && _proxy->isRestricted();
    if (!restricted && (isFailed(_proxy) || isPaused())) {
        prioritize();
        return true;
    }
    const bool downloading = _proxy && _proxy->installPhase() == WKApplicationPlaceholderInstallPhase::Downloading &&
                             _proxy->percentComplete() > kDownloadingFraction && !isPaused();
    const std::string label = downloadingLabel();
    if (downloading && isPausable() && (label.empty() || icon.displayNameForLocation(location) == label)) {
        pause();
        return true;
    }
    if (!isPaused()) {
        prioritize();
    }
    return true;
}

std::string KSApplicationPlaceholder::description() const {
    return LogFormat::format("<%@: %p; %@>", {className(), this, _bundleIdentifier});
}
