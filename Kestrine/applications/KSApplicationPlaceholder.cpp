/*
 * Turns the state of a library placeholder into what a downloading icon shows: label, progress,
 * image and the effect of a tap. Changes arrive through the observer callbacks, hop to the main
 * queue, refresh the cached fraction and installing flag, and go out as a notification that makes
 * the icons ask again. Images take a longer path: a request on the main thread queues a drawing on
 * the shared serial queue, and the result returns to the main thread to be stored and announced.
 * Invalidation stops new drawings and discards those that finish late.
 */
#include "applications/KSApplicationPlaceholder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSApplicationIconImage.h"
#include "icons/KSIcon.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"
#include "welkin/WKAppLibraryLogger.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <limits>

namespace {

// Above this completed fraction a download counts as under way.
constexpr double kDownloadingFraction = 0.01;
// The format of the home screen's icons: the one kept drawn.
constexpr int kHomeScreenIconFormat = 2;
constexpr std::string_view kIconImageAvailableNotification = "com.orvane.kestrine.iconImageAvailable";

std::string imageKeyForFormat(int format, const std::string& bundleIdentifier) {
    return LogFormat::format("KSApplicationPlaceholder-%d-%@", {format, bundleIdentifier});
}

// A placeholder without a proxy is waiting, not failed, so null gives false.
bool isFailed(const std::shared_ptr<WKApplicationPlaceholder>& proxy) {
    return proxy && proxy->installState() == WKApplicationPlaceholderInstallState::Failed;
}

std::string downloadingLabel() { return KSIconLocalizedString("DOWNLOADING_ICON_LABEL"); }

} // namespace

KSApplicationPlaceholderEnvironment::KSApplicationPlaceholderEnvironment(
    std::shared_ptr<SystemNotificationCenter> systemCenter,
    std::shared_ptr<WKAppLibraryLogger> installationLog)
    : _imageQueue(DispatchQueue::serial("com.orvane.kestrine.downloadingicons.imagegeneration")),
      _systemCenter(std::move(systemCenter)), _installationLog(std::move(installationLog)) {
    // The accessors dereference both pointers without a check, so neither may be null.
    KS_PARAMETER_ASSERT(_systemCenter != nullptr);
    KS_PARAMETER_ASSERT(_installationLog != nullptr);
}

// Only format 2 is cached; any other format is made anew on each call. A null result is not
// remembered as an answer, so the next call tries again. The cache has no lock, which is why the
// main thread is required.
std::shared_ptr<TKImage> KSApplicationPlaceholderEnvironment::defaultIconImageWithFormat(int format) const {
    KS_ASSERT_MAIN_THREAD();
    if (format == kHomeScreenIconFormat && _homeScreenDefaultIcon) {
        return _homeScreenDefaultIcon;
    }
    const auto variant = IAIconVariant::forFormatScale(format, KSScaleForIconImageFormat(format));
    auto image = variant ? IAIconImageMaker::defaultIconForVariant(*variant) : nullptr;
    if (format == kHomeScreenIconFormat) {
        _homeScreenDefaultIcon = image;
    }
    return image;
}

std::shared_ptr<KSApplicationPlaceholder> KSApplicationPlaceholder::withBundleIdentifierDisplayNameProxy(
    std::string bundleIdentifier, std::string displayName, std::shared_ptr<WKApplicationPlaceholder> proxy,
    Environment environment) {
    // The constructor is private, so std::make_shared cannot be used. Observing waits until the
    // object is owned, because the proxy is handed a shared pointer to it.
    auto placeholder = std::shared_ptr<KSApplicationPlaceholder>(new KSApplicationPlaceholder(
        std::move(bundleIdentifier), std::move(displayName), std::move(proxy), std::move(environment)));
    if (placeholder->_proxy) {
        // Observing starts before the state is read, so a change that comes in between is still
        // reported and picked up by a later _progressChanged(). The first values are taken over
        // without a notification.
        placeholder->_proxy->addObserver(placeholder);
        placeholder->_installing =
            placeholder->_proxy->installPhase() == WKApplicationPlaceholderInstallPhase::Installing;
        placeholder->_fractionProgress = placeholder->_proxy->percentComplete();
    }
    return placeholder;
}

std::shared_ptr<KSApplicationPlaceholder>
KSApplicationPlaceholder::withProxy(std::shared_ptr<WKApplicationPlaceholder> proxy,
                                    Environment environment) {
    KS_PARAMETER_ASSERT(proxy != nullptr);
    // Both names are copied out before the call below moves the proxy away; read among its
    // arguments, they could meet an already emptied pointer, as the order of evaluation is not
    // fixed.
    std::string bundleIdentifier = proxy->bundleIdentifier();
    std::string displayName = proxy->displayName();
    return withBundleIdentifierDisplayNameProxy(std::move(bundleIdentifier), std::move(displayName),
                                                std::move(proxy), std::move(environment));
}

KSApplicationPlaceholder::KSApplicationPlaceholder(std::string bundleIdentifier, std::string displayName,
                                                   std::shared_ptr<WKApplicationPlaceholder> proxy,
                                                   Environment environment)
    : _bundleIdentifier(std::move(bundleIdentifier)), _displayName(std::move(displayName)),
      _proxy(std::move(proxy)), _environment(std::move(environment)) {
    // The image and logging paths dereference the environment unchecked.
    KS_PARAMETER_ASSERT(_environment != nullptr);
}

KSApplicationPlaceholder::~KSApplicationPlaceholder() {
    if (_proxy) {
        // Removal goes by address, since a shared pointer to this object can no longer be obtained
        // during destruction.
        _proxy->removeObserver(this);
    }
}

std::shared_ptr<TKImage> KSApplicationPlaceholder::fetchIconImageWithFormat(int format) const {
    return _getOrGenerateIconImageWithFormat(format);
}

void KSApplicationPlaceholder::iconChanged() {
    _reloadThumbnailImage();
}

// A paused download still counts as active; a failed one does not, nor does one that was
// invalidated or never had a proxy.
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
    // The delegate is asked first and its refusal is final. With no delegate, or one that has
    // since been destroyed, the proxy alone decides.
    if (const auto delegate = _delegate.lock(); delegate && !delegate->placeholderShouldAllowPausing(*this)) {
        return false;
    }
    return _proxy && _proxy->isPausable();
}

bool KSApplicationPlaceholder::isPaused() const {
    return _proxy && _proxy->installState() == WKApplicationPlaceholderInstallState::Paused;
}

// Like pause(), resume() and cancel(), this only passes the request on: nothing is stored or
// announced here, and the icons hear of the outcome when the proxy reports a change. Without a
// proxy the request is logged and dropped.
void KSApplicationPlaceholder::prioritize() {
    WKLogAppLibrary().info("PRIORITIZE: %{public}@", _bundleIdentifier);
    if (_proxy) {
        _proxy->prioritize();
    }
}

void KSApplicationPlaceholder::pause() {
    WKLogAppLibrary().info("PAUSE: %{public}@", _bundleIdentifier);
    if (_proxy) {
        _proxy->pause();
    }
}

void KSApplicationPlaceholder::resume() {
    WKLogAppLibrary().info("RESUME: %{public}@", _bundleIdentifier);
    if (_proxy) {
        _proxy->resume();
    }
}

void KSApplicationPlaceholder::cancel() {
    WKLogAppLibrary().info("CANCEL: %{public}@", _bundleIdentifier);
    if (_proxy) {
        _proxy->cancel();
    }
}

bool KSApplicationPlaceholder::isCancelable() const {
    return _proxy && _proxy->isCancellable();
}

void KSApplicationPlaceholder::invalidate() {
    KS_ASSERT_MAIN_THREAD();
    // The flag is set before the notification goes out, so a second call, even one made by a
    // listener during the post, returns at once and the icons are told a single time.
    if (std::exchange(_invalidated, true)) {
        return;
    }
    if (_proxy) {
        _proxy->removeObserver(this);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidInvalidateNotification),
                                              sharedFromThis<KSApplicationPlaceholder>());
}

// The shared pointer in the block keeps the placeholder alive until the work has run. The work
// takes no values from the callback: it reads the proxy when it runs, so after several quick
// changes each run sees the state of that moment.
void KSApplicationPlaceholder::_onMainQueue(void (KSApplicationPlaceholder::*work)()) {
    DispatchQueue::main()->async(
        [self = sharedFromThis<KSApplicationPlaceholder>(), work] { ((*self).*work)(); });
}

void KSApplicationPlaceholder::_progressChanged() {
    KS_ASSERT_MAIN_THREAD();
    if (!_proxy) {
        return;
    }
    // The flag is only ever set here, so the label does not fall back to waiting or downloading if
    // the phase later reads differently.
    if (_proxy->installPhase() == WKApplicationPlaceholderInstallPhase::Installing) {
        _installing = true;
    }
    _fractionProgress = _proxy->percentComplete();
    WKLogAppLibrary().info("Updated: %@", description());
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                              sharedFromThis<KSApplicationPlaceholder>());
}

// Label and progress are brought up to date first, then the image is dropped and redrawn, both in
// the same turn of the main queue.
void KSApplicationPlaceholder::_progressChangedAndReloadThumbnail() {
    _progressChanged();
    _reloadThumbnailImage();
}

void KSApplicationPlaceholder::placeholderPercentCompleteDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChanged);
}

void KSApplicationPlaceholder::placeholderInstallStateDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChanged);
}

// Nothing about cancelling, prioritizing or pausing is cached here; the shared path is used for
// its notification, after which isCancelable() and its siblings read the proxy afresh.
void KSApplicationPlaceholder::placeholderCancellabilityDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChanged);
}

void KSApplicationPlaceholder::placeholderPrioritizableDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChanged);
}

void KSApplicationPlaceholder::placeholderPausabilityDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChanged);
}

void KSApplicationPlaceholder::placeholderInstallPhaseDidChange(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChanged);
}

void KSApplicationPlaceholder::placeholderDidChangeSignificantly(
    const std::shared_ptr<WKApplicationPlaceholder>&) {
    _onMainQueue(&KSApplicationPlaceholder::_progressChangedAndReloadThumbnail);
}

// --- Icon images

std::shared_ptr<TKImage> KSApplicationPlaceholder::_getOrGenerateIconImageWithFormat(int format) const {
    // A miss returns null at once instead of waiting for the drawing. The caller learns from the
    // generated-image notification when to ask again.
    const auto stored = _generatedIconImagesByKey.find(imageKeyForFormat(format, _bundleIdentifier));
    if (stored != _generatedIconImagesByKey.end()) {
        return stored->second;
    }
    if (!_formatsPendingGeneration.contains(format)) {
        _generateIconImageWithFormat(format);
    }
    return nullptr;
}

void KSApplicationPlaceholder::_generateIconImageWithFormat(int format) const {
    if (_invalidated || _formatsPendingGeneration.contains(format)) {
        return;
    }
    _formatsPendingGeneration.insert(format);
    _generatePendingIconFormats();
}

void KSApplicationPlaceholder::_generatePendingIconFormats() const {
    KS_ASSERT_MAIN_THREAD();
    // The pool of icon bitmaps is made here, on the main thread, before any job copies into it.
    KSIcon::iconImagePool();
    // The image methods are const because the data source asks through const calls, yet storing
    // the result is not, hence the cast.
    const auto self =
        std::const_pointer_cast<KSApplicationPlaceholder>(sharedFromThis<KSApplicationPlaceholder>());
    // The jobs hold the placeholder weakly, so a queued drawing does not keep a finished download
    // alive; if it is gone by then, the image is dropped.
    std::weak_ptr<KSApplicationPlaceholder> weakSelf = self;
    for (const int format : _formatsPendingGeneration) {
        _environment->imageQueue()->async([weakSelf, format, bundleIdentifier = _bundleIdentifier] {
            // Nothing of the placeholder is touched here: the image is drawn from the identifier alone.
            auto image = KSIcon::memoryMappedIconImageForIconImage(
                KSGlyphIconImageForIdentifierFormatOptions(bundleIdentifier, format, 0));
            // Back to the main thread, where the image map is read and written without a lock. The
            // block is mutable so that the image can be moved out of its capture.
            DispatchQueue::main()->async([weakSelf, format, image = std::move(image)]() mutable {
                if (const auto placeholder = weakSelf.lock()) {
                    placeholder->_storeGeneratedIconImageWithFormat(std::move(image), format);
                }
            });
        });
    }
    // A request for a format whose image is not stored yet queues it again.
    _formatsPendingGeneration.clear();
}

void KSApplicationPlaceholder::_storeGeneratedIconImageWithFormat(std::shared_ptr<TKImage> image,
                                                                  int format) {
    // An invalidated placeholder or a failed drawing leaves the map untouched and announces
    // nothing, so the format can be requested again while the placeholder is valid.
    if (_invalidated || !image) {
        return;
    }
    // Stored before the notifications: a listener that fetches in reply finds the image, where the
    // other order would return null and queue another drawing. A second drawing of the same format
    // replaces the first and is announced again.
    _generatedIconImagesByKey[imageKeyForFormat(format, _bundleIdentifier)] = std::move(image);
    NotificationCenter::defaultCenter()->post(
        std::string(KSLeafIconDataSourceDidGenerateImageNotification),
        sharedFromThis<KSApplicationPlaceholder>(),
        Value{
            {std::string(KSLeafIconDataSourceDidGenerateImageFormatKey), static_cast<std::int64_t>(format)}});
    _environment->systemCenter().post(kIconImageAvailableNotification);
}

void KSApplicationPlaceholder::_reloadThumbnailImage() {
    _environment->installationLog().logToAggregateInstallationLogStepSuccessBundleIDDescription(
        WKAppLibraryLogger::kInstallationLog, 0, true, _bundleIdentifier, "Reloading icon image.");
    WKLogAppLibrary().info("Reloading thumbnail image for placeholder: %{public}@", _bundleIdentifier);
    // Only format 2 is dropped and redrawn; images of other formats stay as they were. Until the
    // new one is stored, fetches return null. A drawing queued earlier may still land in between,
    // but the serial queue finishes in order, so the newest request is stored last.
    _generatedIconImagesByKey.erase(imageKeyForFormat(kHomeScreenIconFormat, _bundleIdentifier));
    _generateIconImageWithFormat(kHomeScreenIconFormat);
}

std::uint64_t KSApplicationPlaceholder::iconPriority(const KSLeafIcon&) const {
    return 2;
}

std::shared_ptr<TKImage> KSApplicationPlaceholder::iconImageWithFormat(const KSLeafIcon&, int format) const {
    return fetchIconImageWithFormat(format);
}

std::shared_ptr<TKImage> KSApplicationPlaceholder::iconDefaultImageWithFormat(const KSLeafIcon&,
                                                                              int format) const {
    return _environment->defaultIconImageWithFormat(format);
}

std::optional<std::string> KSApplicationPlaceholder::iconDisplayNameForLocation(const KSLeafIcon&,
                                                                                KSIconLocation location) const {
    // An alert names the application itself, and a failed download has
    // nothing left to report but the name.
    if (location == KSIconLocation::AlertText || isFailed(_proxy)) {
        return _displayName;
    }
    // The order of the checks decides the label: paused wins over installing, and installing wins
    // over any fraction. A paused download at 0.4 therefore reads as paused, not downloading.
    if (isPaused()) {
        return KSIconLocalizedString("PAUSED_ICON_LABEL");
    }
    if (!_proxy) {
        return KSIconLocalizedString("WAITING_ICON_LABEL");
    }
    if (_installing) {
        return KSIconLocalizedString("INSTALLING_ICON_LABEL");
    }
    // The epsilon is about 2.2e-16, so this in effect means a fraction of zero. An install type of
    // 0 keeps the waiting label whatever the fraction: 0.4 with type 0 waits, 0.4 with another
    // type is downloading.
    if (_fractionProgress < std::numeric_limits<double>::epsilon() || _proxy->installType() == 0) {
        return KSIconLocalizedString("WAITING_ICON_LABEL");
    }
    return downloadingLabel();
}

// Outside alerts, a failed download shows the application's name, while the other states show
// fixed words; only the name may be shortened with an ellipsis.
bool KSApplicationPlaceholder::iconCanEllipsizeLabel(const KSLeafIcon&) const {
    return isFailed(_proxy);
}

bool KSApplicationPlaceholder::iconCanTightenLabel(const KSLeafIcon&) const {
    return true;
}

KSIconProgressState KSApplicationPlaceholder::iconProgressState(const KSLeafIcon&) const {
    // A restricted download at 0.5 is still shown as waiting, although iconProgressPercent()
    // reports 0.5. A paused one stays in the loading state and is told apart by
    // iconProgressIsPaused().
    if (!_proxy || isFailed(_proxy) || _proxy->isRestricted() ||
        _fractionProgress <= std::numeric_limits<double>::epsilon()) {
        return KSIconProgressState::Waiting;
    }
    return KSIconProgressState::Loading;
}

double KSApplicationPlaceholder::iconProgressPercent(const KSLeafIcon&) const {
    // A fraction despite the method's name, and the cached one: it changes with
    // _progressChanged(), in step with the label and the notification.
    return _fractionProgress;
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
    // At 0.3 in the downloading phase a tap may pause; at 0.005, or at exactly 0.01, the download
    // does not yet count as under way and the tap prioritizes it instead.
    const bool downloading = _proxy &&
                             _proxy->installPhase() == WKApplicationPlaceholderInstallPhase::Downloading &&
                             _fractionProgress > kDownloadingFraction && !isPaused();
    const std::string label = downloadingLabel();
    // Pausing also requires that the icon itself shows the downloading label at this location, so
    // a tap does not pause while the icon reads otherwise. If the localized label comes back
    // empty, that comparison is skipped.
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
