#pragma once

#include "icons/KSIcon.h"
#include "icons/KSLeafIconDataSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Notification;

// An icon that stands for one thing outside the folder tree (an installed
// application, a web clip, a download, the shell itself). Its leaf identifier
// is its node identifier; what it shows comes from its data sources, of which
// the one of the highest priority is active and answers. Among sources of
// equal priority the one added first wins, so the choice never depends on
// anything but the order the sources came in. Main thread only.
class KSLeafIcon : public KSIcon {
public:
    KSLeafIcon(std::string leafIdentifier, std::optional<std::string> applicationBundleID);

    std::optional<std::string> leafIdentifier() const override { return _leafIdentifier; }
    std::optional<std::string> applicationBundleID() const override { return _applicationBundleID; }
    KSNodeIdentifier nodeIdentifier() const override { return _leafIdentifier; }

    // Adding none or a source already held changes nothing but a fresh choice
    // of the active source.
    void addIconDataSource(const std::shared_ptr<KSLeafIconDataSource>& dataSource);
    void removeIconDataSource(const std::shared_ptr<KSLeafIconDataSource>& dataSource);
    // Removes every source that is a T (or a subclass of one).
    template <class T> void removeIconDataSourcesOfClass() {
        const auto sources = _dataSources;
        for (const auto& source : sources) {
            if (dynamic_cast<const T*>(source.get())) {
                removeIconDataSource(source);
            }
        }
    }
    const std::shared_ptr<KSLeafIconDataSource>& activeDataSource() const { return _activeDataSource; }
    const std::vector<std::shared_ptr<KSLeafIconDataSource>>& dataSources() const { return _dataSources; }

    // Equal to any leaf icon with an equal leaf identifier.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<base description> <leaf identifier>".
    std::string description() const override;
    // A new leaf icon with the same identifiers, uninstalled state and data
    // sources, which chooses its own active source.
    virtual std::shared_ptr<KSLeafIcon> copy() const;

    // Answered by the active source; without one, none and false (the badge, the
    // progress and the accessory fall back on the base's answers).
    std::shared_ptr<TKImage> generateIconImage(int format) override;
    std::shared_ptr<TKImage> getGenericIconImage(int format) override;
    std::optional<std::string> displayNameForLocation(KSIconLocation location) const override;
    bool canEllipsizeLabel() const override;
    bool canTightenLabel() const override;
    KSIconProgressState progressState() const override;
    double progressPercent() const override;
    bool progressIsPaused() const override;
    Value badgeNumberOrString() const override;
    std::optional<std::string> accessoryTextForLocation(KSIconLocation location) const override;
    KSIconAccessoryType accessoryTypeForLocation(KSIconLocation location) const override;
    bool isRecentlyUpdated() const override;
    bool isBeta() const override;
    bool isUninstallSupported() const override;
    bool launchEnabled() const override;
    void launchFromLocationContext(KSIconLocation location, const std::shared_ptr<Object>& context) override;
    // The active source's, from this icon; nothing without a source.
    std::shared_ptr<const KSLaunchIntent> launchIntentFromSource(KSLaunchSource source) override;

    // Records the active source, which completeUninstall tells to finish the uninstall.
    void setUninstalled() override;
    void completeUninstall() override;

protected:
    void _updateActiveDataSource();
    // Observers hear that the accessories and the launch state changed, and,
    // with `reload`, that the image did (the cache emptied).
    virtual void _noteActiveDataSourceDidChangeAndReloadIcon(bool reload);
    // Gives `copy` (a new icon with the same identifiers) the receiver's
    // uninstalled state and data sources; it chooses its own active source.
    void _copyStateInto(KSLeafIcon& copy) const;
    // The source that was active when the icon was marked uninstalled, until completeUninstall.
    const std::shared_ptr<KSLeafIconDataSource>& _dataSourceAtUninstall() const {
        return _dataSourceAtUninstallation;
    }
    void _noteActiveDataSourceDidGenerateIconFormat(int format);

private:
    void _observeActiveDataSource();
    void _stopObservingActiveDataSource();
    void _noteActiveDataSourceDidGenerateImageNotification(const Notification& notification);

    std::string _leafIdentifier;
    std::optional<std::string> _applicationBundleID;
    // In the order they were added, each once.
    std::vector<std::shared_ptr<KSLeafIconDataSource>> _dataSources;
    std::shared_ptr<KSLeafIconDataSource> _activeDataSource;
    std::shared_ptr<KSLeafIconDataSource> _dataSourceAtUninstallation;
};
