#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKFocusSystem.h"
#include "toolkit/TKView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSIcon;
class KSIconListModel;
class KSIconView;
class KSIconViewMap;
class KSIconListView;
class TKFocusContainerGuide;
class TKFocusGuide;

// Takes over a list's layout while set (during a zoom): the list reports the
// moves it would have made instead of moving views.
class KSIconListLayoutDelegate {
public:
    virtual ~KSIconListLayoutDelegate() = default;
    virtual void iconListViewWouldHaveMovedIcon(KSIconListView&, const std::shared_ptr<KSIcon>&) {}
    virtual void iconListViewLayoutInvalidated(KSIconListView&) {}
};

// A slot of an icon grid, both fields counted from 1; a value below 1 counts
// from the end (0 is no row or column, -1 the last). The invalid coordinate
// holds NotFound in both fields.
struct KSIconCoordinate {
    std::int64_t row = 0;
    std::int64_t col = 0;
    static KSIconCoordinate invalid();
    bool isValid() const;
    friend bool operator==(const KSIconCoordinate&, const KSIconCoordinate&) = default;
};

// What a drag over a slot means for the dragged icon.
enum class KSIconProposedOrder : std::int32_t {
    Unchanged = 0,
    Before = 1,
    // A drop onto the icon: into a folder or to make one.
    Overlapping = 2,
    After = 3,
    MoveOutOfTheWay = 4,
    FillPlaceholder = 5,
};

// Where the icons of a list show: the location its icon views are given.
enum class KSIconListLocation : std::int64_t { HomeScreen = 1, CarDisplay = 2, Dock = 3, FolderPage = 7 };

// One icon list (a home-screen page, the dock, a folder page) shown as a grid.
// The list owns the grid arithmetic: rows and columns by device class, screen
// height and orientation, the origin of each slot, and the slot under a point.
// Subclasses change only the numbers; the grid of a list always asks the
// list's own class, through the grid hooks below.
class KSIconRotationContainer;

class KSIconListView : public TKView, public TKFocusContainerOwner {
public:
    // Without a view map the list uses the home screen's.
    KSIconListView(std::shared_ptr<KSIconListModel> model, TKInterfaceOrientation orientation,
                   std::shared_ptr<KSIconViewMap> viewMap = nullptr);

    // --- Class-level grid of a plain page.
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t maxVisibleIconRowsInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);
    // The grid corner kept fixed while rotating: every list keeps the top left.
    static unsigned rotationAnchor() { return 0; }


    std::shared_ptr<KSIconListModel> model() const { return _model; }
    // Another model recycles the views of the old model's icons; no layout.
    void setModel(std::shared_ptr<KSIconListModel> model);
    const std::shared_ptr<KSIconViewMap>& viewMap() const;
    TKInterfaceOrientation orientation() const { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation) { _orientation = orientation; }
    double statusBarHeight() const { return _statusBarHeight; }
    void setStatusBarHeight(double height) { _statusBarHeight = height; }
    // The list's frame over the wallpaper: each icon's image centre is
    // placed over the wallpaper from it.
    const Rect& wallpaperRelativeFrame() const { return _wallpaperRelativeFrame; }
    void setWallpaperRelativeFrame(const Rect& frame);

    // --- The grid of this list's class.
    std::size_t maxIcons() const;
    std::size_t maxVisibleIcons() const;
    std::size_t iconRowsForCurrentOrientation() const { return _gridRows(_orientation); }
    std::size_t iconColumnsForCurrentOrientation() const { return _gridColumns(_orientation); }
    virtual std::size_t iconsInRowForSpacingCalculation() const { return iconColumnsForCurrentOrientation(); }
    std::size_t iconRowsForSpacingCalculation() const { return _gridMaxVisibleRows(_orientation); }
    virtual KSIconListLocation iconLocation() const { return KSIconListLocation::HomeScreen; }
    virtual bool isDock() const { return false; }

    std::size_t indexForCoordinateForOrientation(const KSIconCoordinate& coordinate,
                                                 TKInterfaceOrientation orientation) const;
    KSIconCoordinate iconCoordinateForIndexForOrientation(std::size_t index, TKInterfaceOrientation orientation) const;
    KSIconCoordinate coordinateForIconAtIndex(std::size_t index) const {
        return iconCoordinateForIndexForOrientation(index, _orientation);
    }

    // --- Geometry.
    Size defaultIconSize() const;
    virtual double topIconInset() const { return 0; }
    virtual double bottomIconInset() const { return 0; }
    virtual double sideIconInset() const { return 0; }
    double horizontalIconPadding() const;
    double verticalIconPadding() const;
    // The whole points that flooring the padding leaves over in a row, spread
    // over the gaps middle first: the points given to the gaps left of the
    // zero-based column.
    double horizontalBumpForColumn(std::size_t column) const;
    virtual Point originForIconAtCoordinate(const KSIconCoordinate& coordinate) const;
    Point originForIconAtIndex(std::size_t index) const {
        return originForIconAtCoordinate(coordinateForIconAtIndex(index));
    }
    Point centerForIconCoordinate(const KSIconCoordinate& coordinate) const;
    // Zero-based column and row under a point of the list.
    virtual std::size_t columnAtPoint(const Point& point) const;
    virtual std::size_t rowAtPoint(const Point& point) const;
    // The list index of the slot under a point; NotFound outside the grid.
    std::size_t indexAtPoint(const Point& point) const;
    // The icon under a point and its index (either output may be null). A
    // reversed list counts from its last icon; with a grabbed icon that has no
    // placeholder here yet, one more slot is counted. Past the last icon: none.
    virtual std::shared_ptr<KSIcon> iconAtPointIndex(const Point& point, std::size_t* index,
                                                     const KSIcon* grabbedIcon = nullptr) const;
    // The same, with what dropping `grabbedIcon` there would mean. Past the
    // last icon the answer is the list's last icon. The middle of an icon
    // that can take the grabbed icon (50 points wide for a folder, 35 for
    // others) is a drop onto it; left of it is before, right of it after.
    virtual std::shared_ptr<KSIcon> iconAtPointIndexProposedOrder(const Point& point, std::size_t* index,
                                                                  KSIconProposedOrder* order,
                                                                  const std::shared_ptr<KSIcon>& grabbedIcon) const;

    // --- The list's icons, as the model holds them.
    // The icons without the empty placeholder.
    std::vector<std::shared_ptr<KSIcon>> icons() const;
    std::vector<std::shared_ptr<KSIcon>> visibleIcons() const { return icons(); }
    bool isEmpty() const;
    bool isFull() const;
    bool containsIcon(const KSIcon* icon) const;
    std::size_t firstFreeSlotIndex() const { return firstFreeSlotIndexForType(0); }
    std::size_t firstFreeSlotIndexForType(int type) const;
    // The first free slot, or the last slot of a full list.
    std::size_t firstFreeSlotOrLastSlotIndex() const { return firstFreeSlotOrLastSlotIndexForType(0); }
    std::size_t firstFreeSlotOrLastSlotIndexForType(int type) const;
    std::size_t indexOfIcon(const KSIcon* icon) const;
    KSIconCoordinate coordinateForIcon(const KSIcon* icon) const {
        return coordinateForIconAtIndex(indexOfIcon(icon));
    }
    // Zero-based.
    std::int64_t rowForIcon(const KSIcon* icon) const { return coordinateForIcon(icon).row - 1; }
    // The zero point, with a logged error, for an icon not in the list.
    Point originForIcon(const KSIcon* icon) const;
    Point centerForIcon(const KSIcon* icon) const;

    bool isLayoutReversed() const { return _layoutReversed; }
    // A change lays the icons out again at once.
    void setLayoutReversed(bool reversed);
    // The icon shown bounced out of the list during a drag.
    const std::shared_ptr<KSIcon>& bouncedIcon() const { return _bouncedIcon; }
    void setBouncedIcon(std::shared_ptr<KSIcon> icon);

    // --- The icon views. Views come from the view map; a purged list (its
    // owner emptied the page) lays nothing out.
    void setIconsNeedLayout() { _iconsNeedLayout = true; }
    std::shared_ptr<KSIconListLayoutDelegate> layoutDelegate() const { return _layoutDelegate.lock(); }
    // Clearing it lays the icons out again at once.
    void setLayoutDelegate(const std::shared_ptr<KSIconListLayoutDelegate>& delegate);
    bool iconsNeedLayout() const { return _iconsNeedLayout; }
    void layoutIconsNow();
    // Icons laid out for another size of the list (the slots' spacing follows
    // it) go to their slots again, at once.
    void layoutSubviews() override;
    // Moves every mapped view to its slot over `duration` seconds; with
    // domino each moving icon starts 0.045 s after the one before.
    void layoutIconsIfNeeded(double duration, bool domino);
    // Creates (or unpauses) the views of the icons in the columns from..to and
    // recycles the others; NotFound for both hides every view.
    void showIconImagesFromColumnToColumn(std::size_t fromColumn, std::size_t toColumn, std::size_t totalColumns,
                                          bool allowAnimations);
    void showAllIcons();
    void removeIconAtIndex(std::size_t index);
    void removeIcon(const KSIcon* icon) { removeIconAtIndex(indexOfIcon(icon)); }
    // Inserts into the model, the icons after it moving on; answers the icon
    // pushed off the end. With move now the views go to their slots at once
    // (with pop over 0.225 s, domino, and the new icon pops in); without, at
    // the next layout.
    std::shared_ptr<KSIcon> insertIconAtIndexMoveNowPop(const std::shared_ptr<KSIcon>& icon, std::size_t index,
                                                        bool moveNow, bool pop);
    // Puts the icon in the slot, in place of what was there; answers the icon
    // it replaced. The icon's view goes to the slot at once (made first with
    // move now), popping in when asked; a download replaced by its installed
    // application hands its view over.
    std::shared_ptr<KSIcon> placeIconAtIndexMoveNowPop(const std::shared_ptr<KSIcon>& icon, std::size_t index,
                                                       bool moveNow, bool pop);
    // Closes the model's holes; answers whether there were any. With move now
    // the views go to their slots at once.
    bool compactIcons(bool moveNow);
    bool isPurged() const { return _purged; }
    void setPurged(bool purged) { _purged = purged; }
    bool isEditing() const { return _editing; }
    void setEditing(bool editing) { _editing = editing; }
    void updateEditingStateAnimated(bool animated);
    // The mapped view of an icon of this list, or none.
    std::shared_ptr<KSIconView> iconViewForIcon(const std::shared_ptr<KSIcon>& icon) const;
    // The alpha of the labels of every icon view shown.
    void setIconsLabelAlpha(double alpha);
    // Stops the animations of every mapped view of this list's icons, their jitter too.
    void removeAllIconAnimations();

    // --- Focus hand-over points beyond the last icon and before the first,
    // disabled until the owner points them at another page's icons.
    const std::shared_ptr<TKFocusGuide>& nextIconFocusGuide() const { return _nextIconFocusGuide; }
    const std::shared_ptr<TKFocusGuide>& previousIconFocusGuide() const { return _previousIconFocusGuide; }
    // A change of size lays the focus guides out again.
    void setFrame(const Rect& frame) override;
    // The next-icon guide is a point past the bottom right corner, the
    // previous-icon guide one above the top left, so that each lies beyond
    // every icon of the page in reading order. The page container guide
    // covers the bounds.
    void layoutFocusGuides();
    const std::shared_ptr<TKFocusContainerGuide>& pageContainerGuide() const { return _pageContainerGuide; }

    // --- Rotation: each slot of the larger of the two grids cross-fades from
    // the icon that stands in it now to the one that will, while the slots
    // move to their new places. Layouts asked for in between wait for the end.
    void prepareToRotateToInterfaceOrientation(TKInterfaceOrientation orientation);
    // Inside the rotation's animation, once the list has its new orientation.
    void performRotationWithDuration(double duration);
    void cleanupAfterRotation();
    bool isRotating() const { return _rotating; }
    const std::vector<std::shared_ptr<KSIconRotationContainer>>& rotationContainers() const {
        return _rotationContainers;
    }

    std::string description() const override;

protected:
    // The class-level grid of the list's own class.
    virtual std::size_t _gridRows(TKInterfaceOrientation orientation) const {
        return iconRowsForInterfaceOrientation(orientation);
    }
    virtual std::size_t _gridMaxVisibleRows(TKInterfaceOrientation orientation) const {
        return maxVisibleIconRowsInterfaceOrientation(orientation);
    }
    virtual std::size_t _gridColumns(TKInterfaceOrientation orientation) const {
        return iconColumnsForInterfaceOrientation(orientation);
    }

private:
    // Puts one icon's view in the slot of `index` at once, unscaled and
    // opaque, made now when asked (else only a mapped view moves).
    void _layoutIconAtIndexCreateViewNowPop(const std::shared_ptr<KSIcon>& icon, std::size_t index,
                                            bool createViewNow, bool pop);
    // The view grows from nothing past its size and settles back.
    static void _popIconView(const std::shared_ptr<KSIconView>& view);
    void _updateWallpaperRelativeImageCenter(KSIconView& view) const;
    void _updateEditingStateOfIconViews(const std::vector<std::shared_ptr<KSIconView>>& views, bool animated) const;

    std::shared_ptr<KSIconListModel> _model;
    mutable std::shared_ptr<KSIconViewMap> _viewMap;
    std::vector<std::shared_ptr<KSIconRotationContainer>> _rotationContainers;
    bool _rotating = false;
    std::vector<std::shared_ptr<KSIcon>> _removedIcons;
    bool _iconsNeedLayout = true;
    // The list's size when its icons were last laid out.
    Size _iconLayoutSize;
    // What the icons' slots follow.
    struct IconSlots {
        Size size;
        TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait;
        KSIconListLocation location = KSIconListLocation::HomeScreen;
        bool rightToLeft = false;
        std::size_t iconsInRow = 0;
        std::size_t iconRows = 0;
        Size iconSize;
        double topInset = 0, bottomInset = 0, sideInset = 0;
        double horizontalPadding = 0, verticalPadding = 0;
        double scale = 0;
        friend bool operator==(const IconSlots&, const IconSlots&) = default;
    };
    // The model's icons in the order laid out, each with its view (none for
    // a grabbed icon), and their slots now.
    struct IconLayout {
        std::vector<std::shared_ptr<KSIcon>> icons;
        std::vector<std::shared_ptr<KSIconView>> views;
        IconSlots slots;
    };
    IconLayout _iconLayoutNow(const std::shared_ptr<KSIcon>& grabbed) const;
    // The last layout: its icons and views (to know them again, not to keep
    // them) and the frame it gave each view.
    struct LaidOut {
        std::vector<std::weak_ptr<KSIcon>> icons;
        std::vector<std::weak_ptr<KSIconView>> views;
        IconSlots slots;
        std::vector<Rect> frames;
    };
    std::optional<LaidOut> _laidOut;
    // Whether the last layout had these icons, views and slots, and each
    // view still has the frame it gave it, in this list.
    bool _iconsStandAsLaidOut(const IconLayout& layout) const;
    bool _purged = false;
    bool _editing = false;
    TKInterfaceOrientation _orientation;
    double _statusBarHeight = 0;
    Rect _wallpaperRelativeFrame;
    std::shared_ptr<KSIcon> _bouncedIcon;
    bool _layoutReversed = false;
    std::weak_ptr<KSIconListLayoutDelegate> _layoutDelegate;
    std::shared_ptr<TKFocusContainerGuide> _pageContainerGuide;
    std::shared_ptr<TKFocusGuide> _nextIconFocusGuide;
    std::shared_ptr<TKFocusGuide> _previousIconFocusGuide;

    friend class KSIconListViewTestApi;
    // The page is a focus container the focus leaves by no heading: only
    // through the next-icon and previous-icon guides.
    bool _allowsFocusToLeaveViaHeading(TKFocusHeading heading) const override;
};
