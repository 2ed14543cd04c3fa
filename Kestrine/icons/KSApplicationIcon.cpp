/*
 * Implements an icon that stands for an application and draws its image, folder names, badge and
 * uninstall texts from that application's record. The record is held weakly and looked up again by
 * bundle identifier once it has gone, so methods fetch it through application() and allow for
 * null. Background images take three steps: the main thread gathers the inputs into a closure, a
 * queue runs it, and the main thread stores the results before calling the completion. The
 * uninstall texts share one localization function, chosen on first use.
 */
#include "icons/KSApplicationIcon.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "iconartwork/IAIconImageMaker.h"
#include "icons/KSApplicationIconImage.h"
#include "icons/KSIconGenerationQueue.h"
#include "icons/KSIconStrings.h"
#include "sillwork/SWBundle.h"

std::shared_ptr<KSApplicationIcon>
KSApplicationIcon::withApplication(const std::shared_ptr<KSApplication>& application) {
    return _makeWithApplication<KSApplicationIcon>(application);
}

// The base class is built before the body runs, so the null checks in the initializers let a null
// application reach the assertion instead of being dereferenced first.
KSApplicationIcon::KSApplicationIcon(const std::shared_ptr<KSApplication>& application)
    : KSLeafIcon(application ? application->iconIdentifier() : std::string(),
                 application ? std::optional(application->bundleIdentifier()) : std::nullopt),
      _application(application) {
    KS_PARAMETER_ASSERT(application != nullptr);
    _masqueradeIdentifier = application->info()->iconMasqueradeIdentifier();
}

// The application serves as a data source as well as the record. This is kept apart from the
// constructor, where shared_from_this does not work yet and virtual calls do not reach a subclass.
void KSApplicationIcon::_didInitWithApplication(const std::shared_ptr<KSApplication>& application) {
    addIconDataSource(application);
}

// With a record, the copy is a new icon built from that record, so the square image and the
// localization function held here are not carried over. Without one, the base class makes the
// copy.
std::shared_ptr<KSLeafIcon> KSApplicationIcon::copy() const {
    if (const auto application = this->application()) {
        return _copyWithApplication(application);
    }
    return KSLeafIcon::copy();
}

std::shared_ptr<KSApplicationIcon>
KSApplicationIcon::_copyWithApplication(const std::shared_ptr<KSApplication>& application) const {
    return withApplication(application);
}

void KSApplicationIcon::userTouchBegan() {
    KSLeafIcon::userTouchBegan();
    // Touch down comes before a launch, so the record can prepare while the finger is still on the
    // icon.
    if (const std::shared_ptr<KSApplication> record = application()) {
        record->preHeatForUserLaunchIfNecessary();
    }
}

// Returns a strong reference, so the record stays alive while the caller uses it. A record found
// through the controller is not stored in _application, so the lookup is repeated on later calls
// until the active data source restores the link. The result has to be checked for null.
std::shared_ptr<KSApplication> KSApplicationIcon::application() const {
    if (auto application = _application.lock()) {
        return application;
    }
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        applicationBundleID().value_or(""));
}

std::shared_ptr<TKImage> KSApplicationIcon::generateIconImage(int format) {
    return _loadIconImageForDataSourceFormat(activeDataSource(), format);
}

// Takes the source as a parameter so that background work can use the one captured on the main
// thread instead of asking for the active source again.
std::shared_ptr<TKImage>
KSApplicationIcon::_loadIconImageForDataSourceFormat(const std::shared_ptr<KSLeafIconDataSource>& source,
                                                     int format) const {
    return source ? source->iconImageWithFormat(*this, format) : nullptr;
}

// An empty closure means there is nothing to do, and nothing is queued. Otherwise the completion
// arrives later on the main thread, even when the image is already cached.
void KSApplicationIcon::asynchronouslyRequestIconImageForFormatCompletionHandler(int format,
                                                                                 ImageCompletion completion) {
    if (auto work =
            _blockForGeneratingIconImageInBackgroundWithFormatComplete(format, std::move(completion))) {
        KSIconGenerationQueue()->async(std::move(work));
    }
}

// Makes the decisions that depend on the icon's state now, on the main thread, and returns the
// work without starting it. The result is empty when no completion was given and there is either a
// cached image or no source. Without a completion but with a source, the work still runs, in order
// to fill the caches.
std::function<void()>
KSApplicationIcon::_blockForGeneratingIconImageInBackgroundWithFormatComplete(int format,
                                                                              ImageCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto cached = getCachedIconImage(format)) {
        if (!completion) {
            return {};
        }
        return [cached, completion = std::move(completion)] {
            DispatchQueue::main()->async([cached, completion] { completion(cached); });
        };
    }
    const std::shared_ptr<KSLeafIconDataSource> source = activeDataSource();
    if (!source) {
        if (!completion) {
            return {};
        }
        // With no source the completion still gets its call, with null, so a caller is not left
        // waiting.
        return [completion = std::move(completion)] {
            DispatchQueue::main()->async([completion] { completion(nullptr); });
        };
    }
    // Asked here and captured, so that the background work need not query the icon for it.
    const bool cache = shouldCacheImageForFormat(format);
    // The square image is the application's, taken now: the icon's link to
    // its record may change on the main thread while the work runs.
    const int homeScreenFormat = iconFormatForLocation(KSIconLocation::HomeScreen);
    const std::shared_ptr<KSApplication> squareSource = format == homeScreenFormat ? application() : nullptr;
    // The closure owns the icon, which therefore lives until the main thread part has run, even if
    // its other owners let go of it.
    const auto self = sharedFromThis<KSApplicationIcon>();
    return [self, source, squareSource, format, cache, completion = std::move(completion)] {
        const std::shared_ptr<TKImage> image = self->_loadIconImageForDataSourceFormat(source, format);
        const std::shared_ptr<TKImage> square =
            squareSource ? memoryMappedIconImageForIconImage(KSApplicationIconImageForFormatOptions(
                               *squareSource, format, IAIconOptionUnmaskedSquare))
                         : nullptr;
        // The caches are written on the main thread, where they are also read.
        DispatchQueue::main()->async([self, image, square, format, cache, completion] {
            // The cache is checked again because it may have been filled while the work ran. If
            // two requests for one format both miss, the later one to finish replaces the first
            // image when it brings a different object, and skips the write when it brings the same
            // one.
            if (image && cache && self->getCachedIconImage(format) != image) {
                self->_cacheIconImageForFormat(image, format);
            }
            // Stored whatever the cache flag says, and present only for the home screen format, as
            // squareSource is null for others.
            if (square) {
                self->_cachedSquareHomeScreenContentsImage = square;
            }
            // Called after the caches are written, so the completion can already read them. The
            // image is null if the source gave none.
            if (completion) {
                completion(image);
            }
        });
    };
}

// Loads anew on each call and returns null when there is no record; the stored square image is
// consulted by getUnmaskedIconImage.
std::shared_ptr<TKImage> KSApplicationIcon::_loadUnmaskedIconImageForFormat(int format) const {
    const auto application = this->application();
    return application
               ? KSApplicationIconImageForFormatOptions(*application, format, IAIconOptionUnmaskedSquare)
               : nullptr;
}

std::shared_ptr<TKImage> KSApplicationIcon::getUnmaskedIconImage(int format) {
    KS_ASSERT(DispatchQueue::isMainThread(),
              "only valid on main thread; use __loadUnmaskedIconImageForFormat for background");
    // The stored square exists only after background work for the home screen format has finished.
    // Until then, and for other formats, the image is loaded during this call and not kept here,
    // so a repeated call loads it again.
    if (format == iconFormatForLocation(KSIconLocation::HomeScreen) && _cachedSquareHomeScreenContentsImage) {
        return _cachedSquareHomeScreenContentsImage;
    }
    return memoryMappedIconImageForIconImage(_loadUnmaskedIconImageForFormat(format));
}

std::vector<std::string> KSApplicationIcon::folderTitleOptions() const {
    const auto application = this->application();
    return application ? application->info()->folderNames() : std::vector<std::string>{};
}

// Prefers the explicit fallback name, then the first folder name, then nothing. With no fallback
// and the names "Games" and "Fun", the result is "Games".
std::optional<std::string> KSApplicationIcon::folderFallbackTitle() const {
    const auto application = this->application();
    if (!application) return std::nullopt;
    if (const auto& fallback = application->info()->fallbackFolderName()) return fallback;
    const auto& names = application->info()->folderNames();
    return names.empty() ? std::nullopt : std::optional<std::string>(names.front());
}

// A bundle identifier of "a.b" gives "BTN a.b"; without an identifier only the prefix and its
// space remain.
std::string KSApplicationIcon::automationID() const {
    return "BTN " + applicationBundleID().value_or("");
}

// The badge is kept by the record, not by the icon, so without a record the value is dropped.
void KSApplicationIcon::setBadge(const Value& badgeNumberOrString) {
    if (const auto application = this->application()) {
        application->setBadge(badgeNumberOrString);
    }
}

void KSApplicationIcon::_noteActiveDataSourceDidChangeAndReloadIcon(bool reload) {
    KSLeafIcon::_noteActiveDataSourceDidChangeAndReloadIcon(reload);
    if (!reload) {
        return;
    }
    // Points the weak link at the record that is now the active source, for instance when a new
    // record with the same bundle identifier has replaced the old one. A source that is not an
    // application, or one with another identifier, leaves the link alone.
    const auto application = std::dynamic_pointer_cast<KSApplication>(activeDataSource());
    if (application && application->bundleIdentifier() == applicationBundleID() &&
        application != _application.lock()) {
        _application = application;
    }
}

// Without a record the answer is false, so the uninstall texts then take the wording for
// applications that are not system ones.
bool KSApplicationIcon::isSystemApplication() const {
    const auto application = this->application();
    return application && application->isSystemApplication();
}

std::string KSApplicationIcon::nameInAlert() const {
    return displayNameForLocation(KSIconLocation::AlertText).value_or("");
}

// Chooses the localization function on the first call and keeps it, so the record found at that
// moment decides for the icon's lifetime. The function is filled in from a const method without a
// lock, which is why the main thread is asserted.
std::string KSApplicationIcon::_localizedUninstallStringForKey(std::string_view key) const {
    KS_ASSERT_MAIN_THREAD();
    if (!_uninstallStringsLocalizationBlock) {
        // The general strings are set first, so a function is in place whichever checks below
        // fail.
        _uninstallStringsLocalizationBlock = [](std::string_view key) { return KSIconLocalizedString(key); };
        const auto application = this->application();
        // Only a system application's bundle is asked for an override table; for others the
        // general strings stay.
        const auto bundle =
            application && application->isSystemApplication() ? application->bundle() : nullptr;
        const Value& table =
            bundle ? bundle->objectForInfoDictionaryKey(kUninstallIconOverrideStringsFileKey) : Value::null();
        if (table.isString() && !table.stringValue().empty()) {
            // The closure holds the bundle and a copy of the table name, as it outlives this call.
            // The general string is passed along as the fallback value, so a table need not define
            // each key.
            _uninstallStringsLocalizationBlock = [bundle, table = table.stringValue()](std::string_view key) {
                return bundle->localizedStringForKeyValueTable(key, KSIconLocalizedString(key), table);
            };
        }
    }
    return _uninstallStringsLocalizationBlock(key);
}

// System applications get their own "remove" wording with the name filled in; for others the base
// class supplies the title.
std::string KSApplicationIcon::uninstallAlertTitle() const {
    if (!isSystemApplication()) {
        return KSLeafIcon::uninstallAlertTitle();
    }
    return KSIconStringWithName(_localizedUninstallStringForKey("UNINSTALL_ICON_TITLE_REMOVE_WITH_NAME"),
                                nameInAlert());
}

// Has no check for system applications, as the localization function already limits override
// tables to them.
std::string KSApplicationIcon::uninstallAlertTitleNotAllowed() const {
    return _localizedUninstallStringForKey("UNINSTALL_ICON_TITLE_NOT_ALLOWED");
}

// The name is filled in only for system applications; the other text is returned as localized.
std::optional<std::string> KSApplicationIcon::uninstallAlertBody() const {
    if (!isSystemApplication()) {
        return _localizedUninstallStringForKey("UNINSTALL_ICON_BODY_DELETE_DATA");
    }
    return KSIconStringWithName(_localizedUninstallStringForKey("UNINSTALL_ICON_BODY_REMOVE_DATA"),
                                nameInAlert());
}

std::string KSApplicationIcon::uninstallAlertBodyNotAllowed() const {
    return _localizedUninstallStringForKey("UNINSTALL_ICON_BODY_NOT_ALLOWED");
}

// Makes the same split as uninstallAlertBody, with keys for the case where documents stay in the
// cloud.
std::optional<std::string> KSApplicationIcon::uninstallAlertBodyForAppWithDocumentsOrDataInCloud() const {
    if (!isSystemApplication()) {
        return _localizedUninstallStringForKey("UNINSTALL_ICON_BODY_DELETE_DATA_LEAVES_DOCUMENTS_IN_CLOUD");
    }
    return KSIconStringWithName(
        _localizedUninstallStringForKey("UNINSTALL_ICON_BODY_REMOVE_DATA_LEAVES_DOCUMENTS_IN_CLOUD"),
        nameInAlert());
}

std::string KSApplicationIcon::uninstallAlertConfirmTitle() const {
    if (!isSystemApplication()) {
        return KSLeafIcon::uninstallAlertConfirmTitle();
    }
    return _localizedUninstallStringForKey("UNINSTALL_ICON_BUTTON_REMOVE");
}

std::string KSApplicationIcon::uninstallAlertCancelTitle() const {
    if (!isSystemApplication()) {
        return KSLeafIcon::uninstallAlertCancelTitle();
    }
    return _localizedUninstallStringForKey("UNINSTALL_ICON_BUTTON_CANCEL");
}

void KSApplicationIcon::completeUninstall() {
    // Read before the base class completes the uninstall, since that call may change the icon's
    // data sources.
    const auto download = std::dynamic_pointer_cast<KSApplicationPlaceholder>(_dataSourceAtUninstall());
    KSLeafIcon::completeUninstall();
    // Without a pending download, the base class has done all that is needed.
    if (!download) {
        return;
    }
    download->cancel();
    // The active source was the placeholder, so the installed application is reached through its
    // record and uninstalled separately. If there is no record, cancelling the download is the
    // last step.
    if (const auto application = this->application()) {
        KSLogIcon().log(
            "%@ was deleted while its update downloaded: the download is cancelled and %@ uninstalled",
            leafIdentifier().value_or(""), application->bundleIdentifier());
        application->iconCompleteUninstall(*this);
    }
}
