#pragma once

#include "icons/KSIconModelDelegate.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KSIconController;
class KSSetupStateProvider;

// What the home screen's icon model is told: the grids of its pages, folders
// and dock, the applications and downloads its icons stand for, where an icon
// shown again goes, and whether and how its saves go out. Answers only for the
// model the icon controller has in use where a model is asked about. Owned by
// the icon controller; main thread only.
class KSHomeScreenIconModelDelegate final : public KSIconModelDelegate {
public:
    // `icons` owns this and outlives it; `setup` (the main workspace's) says
    // whether a save may go out.
    KSHomeScreenIconModelDelegate(KSIconController& icons, const KSSetupStateProvider& setup);
    KSHomeScreenIconModelDelegate(const KSHomeScreenIconModelDelegate&) = delete;
    KSHomeScreenIconModelDelegate& operator=(const KSHomeScreenIconModelDelegate&) = delete;

    std::size_t maxListCountForFolders() const override;
    std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const override;
    std::size_t maxIconCountForDock() const override;
    std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const override;
    std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int orientation) const override;
    bool supportsDock() const override { return true; }
    std::shared_ptr<KSApplication> iconModelApplicationWithBundleIdentifier(KSIconModel& model,
                                                                            const std::string& bundleIdentifier) const override;
    // The downloads in progress, each shown by its downloading icon.
    std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>>
    placeholdersByDisplayIDForIconModel(KSIconModel& model) const override;
    // An icon shown again after restrictions hid it inside a folder goes back
    // to that folder, else to one of the folder's name (made when none is).
    std::optional<KSIndexPath> iconModelCustomInsertionIndexPathForIconInRootFolder(KSIconModel& model,
                                                                                    const KSIcon& icon,
                                                                                    const KSRootFolder& root) override;
    // Not while a restore from a backup runs.
    bool canSaveIconState(KSIconModel& model) override;
    void didSaveIconState(KSIconModel& model) override;
    void didDeleteIconState(KSIconModel& model) override;

private:
    KSIconController& _icons;
    const KSSetupStateProvider& _setup;
};
