#pragma once

#include "dispatch/DispatchQueue.h"
#include "foundation/Object.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconIndexMutableListObserver.h"
#include "icons/KSIconIndexNodeObserver.h"
#include "icons/KSIconListModelObserver.h"
#include "icons/KSIconObserver.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSLeafIconDataSource.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace icontest {

// A data source whose answers a test sets.
class TestDataSource : public Object, public KSLeafIconDataSource {
public:
    // The name is what the icon displays at any location, and the priority is what the source
    // reports when it is weighed against others on the same icon.
    TestDataSource(std::string name, std::uint64_t priority) : name(std::move(name)), priority(priority) {}

    std::string name;
    std::uint64_t priority;
    Value badge;
    bool allowsLaunch = true;
    bool supportsUninstall = true;
    // Stays null until a test sets it, and a null image is handed out like any other answer, so a
    // request still counts.
    std::shared_ptr<TKImage> image;
    int completedUninstalls = 0;
    int imageRequests = 0;
    // The queue each image was drawn on.
    mutable std::vector<std::string> imageQueueLabels;

    std::uint64_t iconPriority(const KSLeafIcon&) const override { return priority; }
    std::shared_ptr<TKImage> iconImageWithFormat(const KSLeafIcon&, int) const override {
        // The interface asks for images through a const method while the counter is an ordinary
        // field. The cast is valid because the sources are created as non-const objects; a source
        // declared const must not be asked for an image.
        ++const_cast<TestDataSource*>(this)->imageRequests;
        // The label is taken during the call, on whatever queue is drawing, and nothing locks the
        // list. A test reads it after the run loop has gone idle.
        imageQueueLabels.push_back(DispatchQueue::currentLabel());
        return image;
    }
    // There is no default image, even when `image` is set, so the two requests can be told apart.
    std::shared_ptr<TKImage> iconDefaultImageWithFormat(const KSLeafIcon&, int) const override {
        return nullptr;
    }
    std::optional<std::string> iconDisplayNameForLocation(const KSLeafIcon&, KSIconLocation) const override {
        return name;
    }
    bool iconCanEllipsizeLabel(const KSLeafIcon&) const override { return true; }
    bool iconCanTightenLabel(const KSLeafIcon&) const override { return true; }
    KSIconProgressState iconProgressState(const KSLeafIcon&) const override {
        return KSIconProgressState::None;
    }
    double iconProgressPercent(const KSLeafIcon&) const override { return 0; }
    bool iconProgressIsPaused(const KSLeafIcon&) const override { return false; }
    Value iconBadgeNumberOrString(const KSLeafIcon&) const override { return badge; }
    std::optional<std::string> iconFormattedAccessoryString(const KSLeafIcon&) const override {
        return badge.asString();
    }
    KSIconAccessoryType iconAccessoryType(const KSLeafIcon&) const override {
        // Only a null badge means no accessory. A badge of 0 kept in this source still counts as
        // one, since the value itself is not looked at.
        return badge.isNull() ? KSIconAccessoryType::None : KSIconAccessoryType::Badge;
    }
    bool iconIsRecentlyUpdated(const KSLeafIcon&) const override { return false; }
    bool iconIsBeta(const KSLeafIcon&) const override { return false; }
    bool iconSupportsUninstall(const KSLeafIcon&) const override { return supportsUninstall; }
    // Counts the request and reports success without removing anything, so a test can check that
    // the uninstall reached the source.
    bool iconCompleteUninstall(const KSLeafIcon&) override {
        ++completedUninstalls;
        return true;
    }
    bool iconAllowsLaunch(const KSLeafIcon&) const override { return allowsLaunch; }
    bool iconLaunchFromLocationContext(const KSLeafIcon&, KSIconLocation,
                                       const std::shared_ptr<Object>&) override {
        return true;
    }
};

// An application's icon: a leaf icon named after its identifier, fed by a source of priority 1.
inline std::shared_ptr<KSLeafIcon> app(const std::string& identifier) {
    // The identifier also becomes the source's name, so app("a") shows up as "a" in the slot texts
    // below.
    auto icon = std::make_shared<KSLeafIcon>(identifier, identifier);
    icon->addIconDataSource(std::make_shared<TestDataSource>(identifier, 1));
    return icon;
}

// How tests write slots: an icon by its name, a hole as "_".
inline std::string slotName(const std::shared_ptr<KSIcon>& icon) {
    // A null pointer has to be caught first, as the checks after it use the icon. It gives "none",
    // which differs from the "_" of a hole that is held by a placeholder icon.
    if (!icon) {
        return "none";
    }
    if (icon->isEmptyPlaceholder()) {
        return "_";
    }
    // An icon without a display name is written by its node identifier, so it still leaves a
    // readable text.
    return icon->displayName().value_or(KSNodeIdentifierDescription(icon->nodeIdentifier()));
}

// Icons a and b with a hole between them read "a _ b", and an empty list gives an empty string.
inline std::string slotNames(const KSIconListModel& list) {
    std::string names;
    for (const auto& icon : list.icons()) {
        names += (names.empty() ? "" : " ") + slotName(icon);
    }
    return names;
}

// Puts the slot texts of the pages in a row: a first page with a and b and a second with c read "a
// b | c".
inline std::string pageNames(const KSFolder& folder) {
    std::string pages;
    for (const auto& list : folder.lists()) {
        pages += (pages.empty() ? "" : " | ") + slotNames(*list);
    }
    return pages;
}

// The texts of a set of identifiers, sorted.
inline std::vector<std::string> identifierTexts(const KSNodeIdentifierSet& identifiers) {
    std::vector<std::string> texts;
    for (const auto& identifier : identifiers) {
        texts.push_back(KSNodeIdentifierDescription(identifier));
    }
    // The order in which the set is walked is not part of what tests compare, so the texts are
    // sorted to match literals written in alphabetical order.
    std::ranges::sort(texts);
    return texts;
}

// Keeps one entry per callback instead of merging them, so a test sees how changes were grouped:
// two identifiers added together give one entry with two texts, added separately two entries with
// one text.
class RecordingNodeObserver : public KSIconIndexNodeObserver {
public:
    std::vector<std::vector<std::string>> added;
    std::vector<std::vector<std::string>> removed;

    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&,
                                            const KSNodeIdentifierSet& identifiers) override {
        added.push_back(identifierTexts(identifiers));
    }
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&,
                                               const KSNodeIdentifierSet& identifiers) override {
        removed.push_back(identifierTexts(identifiers));
    }
};

// Additions and removals go into one list, which keeps their order relative to each other.
class RecordingIndexListObserver : public KSIconIndexMutableListObserver {
public:
    std::vector<std::string> events;

    void listDidAddContainedNodeIdentifiers(KSIconIndexMutableList&,
                                            const KSNodeIdentifierSet& identifiers) override {
        events.push_back("add " + joined(identifiers));
    }
    void listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList&,
                                               const KSNodeIdentifierSet& identifiers) override {
        events.push_back("remove " + joined(identifiers));
    }

private:
    static std::string joined(const KSNodeIdentifierSet& identifiers) {
        std::string text = "{";
        for (const auto& identifier : identifierTexts(identifiers)) {
            // A length of 1 means that only the opening brace has been written, so the first
            // identifier gets no comma. The set of b and a becomes "{a, b}", and an empty set
            // "{}".
            text += (text.size() == 1 ? "" : ", ") + identifier;
        }
        return text + "}";
    }
};

class RecordingListObserver : public KSIconListModelObserver {
public:
    std::vector<std::string> events;

    void iconListDidAddIcon(KSIconListModel&, const std::shared_ptr<KSIcon>& icon) override {
        events.push_back("add " + slotName(icon));
    }
    void iconListDidReplaceIconWithIcon(KSIconListModel&, const std::shared_ptr<KSIcon>& oldIcon,
                                        const std::shared_ptr<KSIcon>& newIcon) override {
        // The old icon is named first, so putting b in the place of a reads "replace a with b".
        events.push_back("replace " + slotName(oldIcon) + " with " + slotName(newIcon));
    }
    void iconListDidRemoveIcon(KSIconListModel&, const std::shared_ptr<KSIcon>& icon) override {
        events.push_back("remove " + slotName(icon));
    }
};

// Counts the updates by kind and ignores which icon sent them, so a test that needs to tell icons
// apart gives each its own observer.
class RecordingIconObserver : public KSIconObserver {
public:
    int imageUpdates = 0;
    int accessoryUpdates = 0;
    int launchUpdates = 0;

    void iconImageDidUpdate(const std::shared_ptr<KSIcon>&) override { ++imageUpdates; }
    void iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>&) override { ++accessoryUpdates; }
    void iconLaunchEnabledDidChange(const std::shared_ptr<KSIcon>&) override { ++launchUpdates; }
};

// A folder icon that writes down what its folder tells it: "added {A} removed none".
class RecordingFolderIcon : public KSFolderIcon {
public:
    // The folder is attached through _attachToFolder once a shared_ptr already owns the icon. The
    // result keeps its own type, so a test can reach `notes` without a cast.
    static std::shared_ptr<RecordingFolderIcon> withFolder(std::shared_ptr<KSFolder> folder) {
        return _attachToFolder(
            std::shared_ptr<RecordingFolderIcon>(new RecordingFolderIcon(std::move(folder))));
    }

    std::vector<std::string> notes;

    void noteContainedIconsAddedRemoved(const std::optional<KSIconSet>& added,
                                        const std::optional<KSIconSet>& removed) override {
        // The note is written before the base class acts, so anything the base class sets off in
        // turn is noted after it.
        notes.push_back("added " + text(added) + " removed " + text(removed));
        KSFolderIcon::noteContainedIconsAddedRemoved(added, removed);
    }
    void noteContainedIconReplacedIcon(const std::shared_ptr<KSIcon>& newIcon,
                                       const std::shared_ptr<KSIcon>& oldIcon) override {
        // This callback passes the new icon first, the reverse of the list observer's order, but
        // the text again names the old icon first.
        notes.push_back("replaced " + slotName(oldIcon) + " with " + slotName(newIcon));
        KSFolderIcon::noteContainedIconReplacedIcon(newIcon, oldIcon);
    }

private:
    using KSFolderIcon::KSFolderIcon;

    // A missing set and an empty one are different messages: the first reads "none", the second
    // "{}". Names are sorted because the set's order carries no meaning.
    static std::string text(const std::optional<KSIconSet>& icons) {
        if (!icons) {
            return "none";
        }
        std::vector<std::string> names;
        for (const auto& icon : *icons) {
            names.push_back(slotName(icon));
        }
        std::ranges::sort(names);
        std::string joined = "{";
        for (const auto& name : names) {
            joined += (joined.size() == 1 ? "" : ", ") + name;
        }
        return joined + "}";
    }
};

} // namespace icontest
