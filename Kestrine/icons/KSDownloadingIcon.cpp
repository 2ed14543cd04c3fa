/*
 * Feeds a leaf icon from a download's placeholder, which serves as its data source, its image for
 * other processes and its real name. The factory, copy and later changes go through
 * setApplicationPlaceholder, which keeps the registered data source and the stored pointer in
 * step. Without a placeholder the home-screen image falls back to the generic one and the real
 * name is absent. The user-deletion flag decides whether completeUninstall does anything.
 */
#include "icons/KSDownloadingIcon.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "icons/KSIconStrings.h"

std::string
KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(std::string_view bundleIdentifier) {
    return KSIconStringWithName(kLeafIdentifierFormat, bundleIdentifier);
}

std::shared_ptr<KSDownloadingIcon>
KSDownloadingIcon::withApplicationPlaceholder(const std::shared_ptr<KSApplicationPlaceholder>& placeholder) {
    // Checked first, since the next line reads the bundle identifier through the pointer.
    KS_PARAMETER_ASSERT(placeholder != nullptr);
    const std::string& bundleIdentifier = placeholder->applicationBundleID();
    auto icon = std::make_shared<KSDownloadingIcon>(
        leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier), bundleIdentifier);
    icon->setApplicationPlaceholder(placeholder);
    return icon;
}

KSDownloadingIcon::KSDownloadingIcon(std::string leafIdentifier,
                                     std::optional<std::string> applicationBundleID)
    : KSLeafIcon(std::move(leafIdentifier), std::move(applicationBundleID)) {}

std::shared_ptr<KSLeafIcon> KSDownloadingIcon::copy() const {
    auto copy = std::make_shared<KSDownloadingIcon>(leafIdentifier().value_or(""), applicationBundleID());
    _copyStateInto(*copy);
    copy->setUninstalledByUser(_wasUninstalledByUser);
    // The setter, not a plain assignment, makes the placeholder a data source of the copy. With no
    // placeholder it returns at once, as the copy starts without one.
    copy->setApplicationPlaceholder(_appPlaceholder);
    return copy;
}

std::string KSDownloadingIcon::description() const {
    return KSLeafIcon::description() + " Associated bundle ID: " + applicationBundleID().value_or("(null)") +
           " ";
}

void KSDownloadingIcon::setApplicationPlaceholder(
    const std::shared_ptr<KSApplicationPlaceholder>& placeholder) {
    if (placeholder == _appPlaceholder) {
        return;
    }
    // Either pointer may be null here: the old one on the first call, the new one when the
    // placeholder is taken away.
    removeIconDataSource(_appPlaceholder);
    addIconDataSource(placeholder);
    _appPlaceholder = placeholder;
    // The returned image is dropped; the call is made for its effect, once the new source is in
    // place.
    getIconImage(iconFormatForLocation(KSIconLocation::HomeScreen));
}

std::shared_ptr<TKImage> KSDownloadingIcon::gridCellImage() {
    return _darkenedIconImageForImage(KSLeafIcon::gridCellImage());
}

std::shared_ptr<TKImage> KSDownloadingIcon::homescreenIconImage() {
    const int format = iconFormatForLocation(KSIconLocation::HomeScreen);
    if (_appPlaceholder) {
        // A placeholder that has no image in this format also falls through to the generic one.
        if (auto image = _appPlaceholder->fetchIconImageWithFormat(format)) {
            return image;
        }
    }
    return getGenericIconImage(format);
}

std::optional<std::string> KSDownloadingIcon::realDisplayName() const {
    if (!_appPlaceholder) {
        return std::nullopt;
    }
    return _appPlaceholder->applicationDisplayName();
}

std::optional<std::string> KSDownloadingIcon::uninstallAlertBody() const {
    return KSIconLocalizedString("UNINSTALL_ICON_BODY_DELETE_DATA");
}

void KSDownloadingIcon::cancelDownload() {
    if (_appPlaceholder) {
        _appPlaceholder->cancel();
    }
}

void KSDownloadingIcon::completeUninstall() {
    // An icon that goes away for another reason must not take the application with it.
    if (!_wasUninstalledByUser) {
        return;
    }
    KSLeafIcon::completeUninstall();
    const auto registry = KSShellServices::current().applications().applicationController();
    // With no application found under the identifier, the base class's work is all that happens.
    if (const auto application =
            registry->applicationWithBundleIdentifier(applicationBundleID().value_or(""))) {
        registry->uninstallApplication(application);
    }
}

std::shared_ptr<TKImage>
KSDownloadingIcon::_darkenedIconImageForImage(const std::shared_ptr<TKImage>& image) {
    if (!image) {
        return nullptr;
    }
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        image->size(), image->scale(), TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    const Rect bounds{{0, 0}, image->size()};
    // Copy replaces the bitmap's pixels, alpha included. SourceAtop then lays black at 0.5 within
    // that alpha, so an opaque channel of 200 becomes 100 and clear pixels stay clear.
    context->setBlendMode(TKBlendMode::Copy);
    context->drawImageInRect(*image, bounds);
    context->setBlendMode(TKBlendMode::SourceAtop);
    context->setFillColor(TKColor(0, 0.5));
    context->fillRect(bounds);
    return context->makeImage();
}
