#pragma once

#include "icons/KSLeafIcon.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSApplicationPlaceholder;

// The icon of an application that is being downloaded or installed, fed by
// the download's placeholder. Its leaf identifier is made from the
// application's bundle identifier so that it never equals the application
// icon's. It remembers whether the user deleted it, and shows darkened in a
// folder's mini grid. Main thread only.
class KSDownloadingIcon final : public KSLeafIcon {
public:
    static constexpr std::string_view kLeafIdentifierFormat = "com.orvane.downloadingicon-%@";

    static std::string leafIdentifierForApplicationPlaceholderBundleID(std::string_view bundleIdentifier);
    // Requires the placeholder.
    static std::shared_ptr<KSDownloadingIcon>
    withApplicationPlaceholder(const std::shared_ptr<KSApplicationPlaceholder>& placeholder);
    // The icon of a stored layout entry, without a placeholder until one is set.
    KSDownloadingIcon(std::string leafIdentifier, std::optional<std::string> applicationBundleID);

    // A new downloading icon with the leaf icon's state, the same user
    // deletion and the same placeholder.
    std::shared_ptr<KSLeafIcon> copy() const override;
    // "<leaf icon description> Associated bundle ID: <bundle identifier> ".
    std::string description() const override;

    // A new placeholder becomes the data source in place of the old one, and
    // the home-screen image is drawn again; the same one changes nothing.
    void setApplicationPlaceholder(const std::shared_ptr<KSApplicationPlaceholder>& placeholder);
    const std::shared_ptr<KSApplicationPlaceholder>& appPlaceholder() const { return _appPlaceholder; }

    // The leaf icon's grid-cell image, darkened.
    std::shared_ptr<TKImage> gridCellImage() override;
    // For other processes: the placeholder's image of the home-screen
    // format, else the generic one.
    std::shared_ptr<TKImage> homescreenIconImage();
    // The application's own name, even while the label tells of the download.
    std::optional<std::string> realDisplayName() const;
    // Observers hear that accessories and the launch state changed; the images stay.
    void reloadForStatusChange() { _noteActiveDataSourceDidChangeAndReloadIcon(false); }

    bool uninstalledByUser() const { return _wasUninstalledByUser; }
    void setUninstalledByUser(bool uninstalledByUser) { _wasUninstalledByUser = uninstalledByUser; }
    std::optional<std::string> uninstallAlertBody() const override;
    void cancelDownload();
    // Only for an icon the user deleted: the placeholder is told, and an
    // application the download already installed is uninstalled.
    void completeUninstall() override;

    bool isDownloadingIcon() const override { return true; }

private:
    std::shared_ptr<KSApplicationPlaceholder> _appPlaceholder;
    bool _wasUninstalledByUser = false;

    friend class KSDownloadingIconTestApi;
    // The image with black at half strength laid over where it has pixels;
    // none for none.
    static std::shared_ptr<TKImage> _darkenedIconImageForImage(const std::shared_ptr<TKImage>& image);
};
