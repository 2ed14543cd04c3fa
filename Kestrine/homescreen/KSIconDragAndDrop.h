#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIconIndexPath.h"
#include "toolkit/TKAnimation.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFolder;
class KSFolderController;
class KSIcon;
class KSIconController;
class KSIconListView;
class SWTimer;
class TKTouch;

// The drag and drop of the home screen's icons. A grabbed icon floats in the
// content view while the grabbed-icon placeholder holds its slot; hovering
// over another icon makes that the recipient, which glows and, after the
// spring-load time and a blink, opens when it is a folder. A released icon
// flies to its slot, into a folder icon, into a new folder made with the
// recipient, or into or out of a folder that opens or closes meanwhile (those
// drops are placed together once all have landed and no folder moves). Owned
// by the icon controller, which hands it the folder controllers' drag
// questions; main thread only.
class KSIconDragAndDrop final : public TKAnimationDelegate {
public:
    // Posted with the icon as object each time a drop finishes.
    static constexpr const char* kDidFinishDroppingNotification = "KSIconDidFinishDroppingNotification";
    static constexpr double kDragAnimationDuration = 0.225;
    // How long the open folder takes to close up behind icons dropped into it.
    static constexpr double kDroppedIconsCompactDuration = 0.3;
    // An icon dropped out of a closing folder, or into one that still
    // moves, flies this long to its slot.
    static constexpr double kDroppedIconFlightDuration = 0.4;
    static constexpr double kFolderSpringloadDelay = 0.8;
    static constexpr const char* kSpringloadBlinkKey = "springloadBlink";

    // Where the icons dropped into or out of a folder are finally placed.
    enum class KSDroppedIconsLocation { IntoOpenFolder = 0, OutOfClosingFolder = 1 };

    // `icons` owns this and outlives it.
    explicit KSIconDragAndDrop(KSIconController& icons);
    KSIconDragAndDrop(const KSIconDragAndDrop&) = delete;
    KSIconDragAndDrop& operator=(const KSIconDragAndDrop&) = delete;

    const std::shared_ptr<KSIcon>& grabbedIcon() const { return _grabbedIcon; }
    // None releases the grabbed icon, which then drops.
    void setGrabbedIcon(std::shared_ptr<KSIcon> icon);
    // true with no folder open, or for an icon of the open folder.
    bool iconCanBeGrabbed(const std::shared_ptr<KSIcon>& icon) const;
    const std::shared_ptr<KSIcon>& recipientIcon() const { return _recipientIcon; }
    void setRecipientIconDuration(std::shared_ptr<KSIcon> icon, double duration);
    void noteGrabbedIconLocationChangedWithTouch(const std::shared_ptr<TKTouch>& touch);
    // The latest touch of the drag; none once the icon is released.
    const std::shared_ptr<TKTouch>& lastTouch() const { return _lastTouch; }
    void setLastTouch(std::shared_ptr<TKTouch> touch) { _lastTouch = std::move(touch); }
    // Something is about to cover the home screen (an alert): a dragged icon drops.
    void noteViewCovered() { setGrabbedIcon(nullptr); }
    // Editing ends: the grabbed icon and those dropping into or out of a folder stop jittering, and the
    // grabbed one drops.
    void noteEditingEnded();
    void restoreScrollingAndRotationAfterUngrab();
    bool hasFolderSpringloadTimer() const { return _folderSpringloadTimer != nullptr; }
    void folderSpringloadTimerFired();
    // The spring-load blink ended.
    void animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished) override;
    // Released icons still flying to their slots.
    const std::vector<std::shared_ptr<KSIcon>>& droppedIconsAnimatingIntoPlace() const {
        return _droppedIconsAnimatingIntoPlace;
    }
    // Whether the icon was released and is still on its way into its slot.
    bool isDroppingIcon(const std::shared_ptr<KSIcon>& icon) const;
    // Icons dropped into the open folder are pending from their release until
    // both their flights and any folder animation have ended; meanwhile the
    // folder cannot close.
    bool isDroppingIconsInOrOutOfFolder() const { return _droppedIconsInToOrOutOfFolder.has_value(); }
    // Whether any of those is still flying to its slot.
    bool hasDroppedIconsInFlight() const { return _numberOfDroppedIconsAnimatingIntoOrOutOfFolder > 0; }
    // One of the pending drops has landed, or a folder stopped moving: once
    // nothing of them flies and no folder moves, they are placed.
    void moveDroppedIconsToLocationIfLanded(KSDroppedIconsLocation location);
    void compactRootListsAfterFolderCloseWithAnimation(bool animated);
    // The grabbed icon's placeholder goes to the list's first free slot, else its last.
    void moveGrabbedPlaceholderToIconList(const std::shared_ptr<KSIconListView>& list);
    // The home screen's pages learn that the user is handling icons.
    void noteUserIsInteractingWithIcons();

    // A folder in the recipient's slot, named after what the two icons have
    // in common; the folder icon becomes the recipient. The caller fills it.
    std::shared_ptr<KSFolder>
    createNewFolderFromRecipientIconGrabbedIcon(const std::shared_ptr<KSIcon>& recipient,
                                                const std::shared_ptr<KSIcon>& grabbed);
    // Puts the icons into the folder icon's folder; animated, each flies into
    // its miniature slot of the folder icon, 0.2 s after the one before.
    // Opens the folder at the end when asked.
    void addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(
        const std::vector<std::shared_ptr<KSIcon>>& icons, const std::shared_ptr<KSIcon>& folderIcon,
        bool animated, bool openFolderOnFinish, const std::function<void()>& completion);

    // --- The folder controllers' questions while an icon is dragged over their lists.
    bool
    folderControllerDraggedIconDidPauseAtLocationInListView(KSFolderController& controller,
                                                            const Point& location,
                                                            const std::shared_ptr<KSIconListView>& listView);
    bool folderControllerDraggedIconDidMoveFromListViewToListView(KSFolderController& controller,
                                                                  const std::shared_ptr<KSIconListView>& from,
                                                                  const std::shared_ptr<KSIconListView>& to);
    bool folderControllerDraggedIconMightDropFromListView(KSFolderController& controller,
                                                          const std::shared_ptr<KSIconListView>& listView);
    // The icon is dragged out of the open folder, which closes.
    void folderControllerDraggedIconShouldDropFromListView(KSFolderController& controller);

private:
    friend class KSIconControllerTestApi;

    void _grabIcon(const std::shared_ptr<KSIcon>& icon);
    void _releaseGrabbedIcon();
    // The last step of every release: the drag's touch and the folder controllers let it go.
    void _endReleaseOfGrabbedIcon();
    void _compactAfterDropAtPath(const std::optional<KSIndexPath>& path);
    // The released icon's view flies into its slot at the path; `landed` runs
    // once it is there.
    void _flyIconToInsertionPathLanded(const std::shared_ptr<KSIcon>& icon, const KSIndexPath& path,
                                       std::function<void()> landed);
    // A placeholder holds the icon's slot at the path while its view flies
    // there; it is placed once nothing of the drops flies and no folder moves.
    void _dropIconIntoOpenFolderWithInsertionPath(const std::shared_ptr<KSIcon>& icon,
                                                  const KSIndexPath& path);
    void _dropIconOutOfClosingFolderWithInsertionPath(const std::shared_ptr<KSIcon>& icon,
                                                      const KSIndexPath& path);
    // Starts the pending drops, when none are.
    void _beginDroppingIconsInOrOutOfFolder();
    // One of the pending drops has landed: the last one places them all,
    // unless a folder still moves (its end places them then).
    void _droppedIconDidLandAtLocation(KSDroppedIconsLocation location);
    void _moveDroppedIconsToLocation(KSDroppedIconsLocation location);
    // Where a release lands in the open folder when its slot is not there yet.
    std::optional<KSIndexPath> _openFolderDropPath(const std::optional<KSIndexPath>& placeholderPath) const;
    void _dropIconWithInsertionPath(const std::shared_ptr<KSIcon>& icon, const KSIndexPath& path);
    void _iconDropDidFinish(const std::shared_ptr<KSIcon>& icon);
    void _cancelFolderSpringloadTimer();
    void _resetFolderSpringloadTimer();
    // The common title option with the smallest sum of positions (the
    // grabbed icon's earlier on ties), else a fallback title, else "Folder".
    static std::string _proposedFolderNameForGrabbedIconRecipientIcon(const KSIcon& grabbed,
                                                                      const KSIcon& recipient);

    KSIconController& _icons;
    std::shared_ptr<KSIcon> _grabbedIcon;
    std::shared_ptr<KSIcon> _recipientIcon;
    std::vector<std::shared_ptr<KSIcon>> _droppedIconsAnimatingIntoPlace;
    std::optional<std::vector<std::shared_ptr<KSIcon>>> _droppedIconsInToOrOutOfFolder;
    std::size_t _numberOfDroppedIconsAnimatingIntoOrOutOfFolder = 0;
    // The folder whose batch of changes the pending drops keep open.
    std::weak_ptr<KSFolder> _droppedIconsFolder;
    // The folder the grabbed icon was dragged out of, to go back to when it finds no slot.
    std::shared_ptr<KSFolder> _grabbedIconSourceFolder;
    std::shared_ptr<TKTouch> _lastTouch;
    std::shared_ptr<SWTimer> _folderSpringloadTimer;
};
