#pragma once

#include "icons/KSLeafIcon.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;

// The leaf icon of one installed application, fed by the application's
// record (KSApplication) and, while an update of it downloads, by the
// download's placeholder. It draws its images in the background on the
// icon-generation queue, keeps the square (unmasked) home-screen image once
// drawn, and words the uninstall alert, with a system application's own
// texts when its bundle names a table of them. Main thread only, but for
// the work it queues.
class KSApplicationIcon : public KSLeafIcon {
public:
    using ImageCompletion = std::function<void(const std::shared_ptr<TKImage>& image)>;
    // The info key under which a system application names its table of uninstall texts.
    static constexpr std::string_view kUninstallIconOverrideStringsFileKey =
        "KSUninstallIconOverrideStringsFile";

    static std::shared_ptr<KSApplicationIcon>
    withApplication(const std::shared_ptr<KSApplication>& application);

    // A new icon of the same class for the same application; once the
    // application is gone, a plain copy of the leaf icon.
    std::shared_ptr<KSLeafIcon> copy() const override;

    // The record the icon was made for (or that later became its active
    // source); once that is gone, the registry's record of the bundle identifier.
    std::shared_ptr<KSApplication> application() const;
    bool isApplicationIcon() const override { return true; }
    const std::optional<std::string>& masqueradeIdentifier() const { return _masqueradeIdentifier; }

    std::shared_ptr<TKImage> generateIconImage(int format) override;
    // Draws the image on the icon-generation queue and hands it to the
    // completion (which may be empty) on the main queue, keeping it in the
    // cache when the format is cached; for format 2 the square image is drawn
    // and kept as well. A cached image is handed over without drawing;
    // without an active source the completion gets none. Observers are not told.
    void asynchronouslyRequestIconImageForFormatCompletionHandler(int format, ImageCompletion completion);
    // The same, for format 2 the kept square image when there is one. Main thread only.
    std::shared_ptr<TKImage> getUnmaskedIconImage(int format) override;

    // The application's folder names; its fallback folder name, else the first of them.
    std::vector<std::string> folderTitleOptions() const override;
    std::optional<std::string> folderFallbackTitle() const override;

    // "BTN " and the application's bundle identifier.
    std::string automationID() const override;
    // The application may warm up for the launch the touch may bring.
    void userTouchBegan() override;
    // Goes to the application, whose badge the icon shows.
    void setBadge(const Value& badgeNumberOrString) override;

    // A system application's texts come from its own table (when it names
    // one) and say "remove"; the others' say "delete".
    std::string uninstallAlertTitle() const override;
    std::string uninstallAlertTitleNotAllowed() const override;
    std::optional<std::string> uninstallAlertBody() const override;
    std::string uninstallAlertBodyNotAllowed() const override;
    std::optional<std::string> uninstallAlertBodyForAppWithDocumentsOrDataInCloud() const override;
    std::string uninstallAlertConfirmTitle() const override;
    std::string uninstallAlertCancelTitle() const override;

    // Finishes the uninstall with the source that was active when the icon
    // was marked uninstalled. When that was the download of an update, the
    // download is cancelled and the application uninstalled too: the user
    // deleted the application, not just its update.
    void completeUninstall() override;

protected:
    // Makes a T (a KSApplicationIcon) for the application and finishes it.
    template <class T>
    static std::shared_ptr<T> _makeWithApplication(const std::shared_ptr<KSApplication>& application) {
        auto icon = std::shared_ptr<T>(new T(application));
        icon->_didInitWithApplication(application);
        return icon;
    }
    explicit KSApplicationIcon(const std::shared_ptr<KSApplication>& application);
    // Adds the application as data source; subclasses start their own observing after it.
    virtual void _didInitWithApplication(const std::shared_ptr<KSApplication>& application);
    // A new icon of the receiver's class for the application.
    virtual std::shared_ptr<KSApplicationIcon>
    _copyWithApplication(const std::shared_ptr<KSApplication>& application) const;
    // Also takes up a new record of the same application that became the active source.
    void _noteActiveDataSourceDidChangeAndReloadIcon(bool reload) override;

private:
    bool isSystemApplication() const;
    std::string nameInAlert() const;

    std::weak_ptr<KSApplication> _application;
    std::shared_ptr<TKImage> _cachedSquareHomeScreenContentsImage;
    std::optional<std::string> _masqueradeIdentifier;
    mutable std::function<std::string(std::string_view key)> _uninstallStringsLocalizationBlock;

    // The source's image of the format; any thread.
    std::shared_ptr<TKImage>
    _loadIconImageForDataSourceFormat(const std::shared_ptr<KSLeafIconDataSource>& source, int format) const;
    // The work that request queues, or an empty function when there is nothing to do.
    std::function<void()>
    _blockForGeneratingIconImageInBackgroundWithFormatComplete(int format, ImageCompletion completion);
    // The application's artwork for the format as a square without the icon's mask.
    std::shared_ptr<TKImage> _loadUnmaskedIconImageForFormat(int format) const;
    // The uninstall text of the key, looked up the same way for the icon's whole life. Main thread only.
    std::string _localizedUninstallStringForKey(std::string_view key) const;
};
