#pragma once

#include "foundation/Value.h"
#include "icons/KSIconIndexPath.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KSApplication;
class KSApplicationPlaceholder;
class KSIcon;
class KSIconModel;
class KSRootFolder;
class TKWebClip;

// The kinds of folder whose pages differ in size.
enum class KSIconModelFolderClass { Folder, RootFolder };

// The capacities, policies and callbacks an icon model relies on.
class KSIconModelDelegate {
public:
    virtual ~KSIconModelDelegate() = default;

    virtual std::size_t maxListCountForFolders() const = 0;
    virtual std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const = 0;
    virtual std::size_t maxIconCountForDock() const = 0;
    // Orientation 1 (portrait) is what the older sync-host form asks about.
    virtual std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const = 0;
    virtual std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int orientation) const = 0;
    virtual bool supportsDock() const = 0;
    virtual bool canAddWebClip(const TKWebClip&) const { return true; }
    // `application` is null for one that is not installed yet.
    virtual bool canAddDownloadingIconForApplication(const std::shared_ptr<KSApplication>&) const { return true; }
    virtual std::shared_ptr<KSApplication> iconModelApplicationWithBundleIdentifier(KSIconModel&,
                                                                                    const std::string&) const {
        return nullptr;
    }
    // The download placeholders, by identifier.
    virtual std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>>
    placeholdersByDisplayIDForIconModel(KSIconModel&) const {
        return {};
    }
    // A place the delegate chooses for an icon new to the layout.
    virtual std::optional<KSIndexPath> iconModelCustomInsertionIndexPathForIconInRootFolder(KSIconModel&, const KSIcon&,
                                                                                            const KSRootFolder&) {
        return std::nullopt;
    }
    virtual void willUnarchiveIconModelWithMetadata(KSIconModel&, const Value&) {}
    virtual bool canSaveIconState(KSIconModel&) { return true; }
    virtual void didSaveIconState(KSIconModel&) {}
    virtual void didDeleteIconState(KSIconModel&) {}
};
