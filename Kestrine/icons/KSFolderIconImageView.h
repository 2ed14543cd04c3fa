#pragma once

#include "icons/KSFolderIconObserver.h"
#include "icons/KSIconBlurryBackgroundViewObserver.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconIndexPath.h"
#include "toolkit/TKImageView.h"

#include <cstddef>
#include <memory>
#include <vector>

class KSFolderIcon;
class KSFolderIconBackgroundView;
class KSIconGridImage;

// One folder page as a folder icon shows it: the page's mini grid and the
// first of its rows in view. The trailing element of a folder icon has no
// grid: it stands for the page a new icon would start.
class KSFolderPageElementWrapper final : public Object {
public:
    KSFolderPageElementWrapper(std::shared_ptr<KSIconGridImage> gridImage, std::size_t pageIndex,
                         const std::shared_ptr<KSFolderIcon>& folderIcon, std::size_t visibleRow);

    const std::shared_ptr<KSIconGridImage>& gridImage() const { return _gridImage; }
    void setGridImage(std::shared_ptr<KSIconGridImage> gridImage) { _gridImage = std::move(gridImage); }
    std::size_t visibleRow() const { return _visibleRow; }
    void setVisibleRow(std::size_t row) { _visibleRow = row; }
    std::size_t pageIndex() const { return _pageIndex; }

    // The icon index of the first mini icon in view.
    std::size_t firstVisibleMiniIconIndex() const;
    // The first row to show so that the folder's first free slot is in view
    // (in the last visible row when it lies further down).
    std::size_t firstVisibleRowForGap() const;

private:
    std::shared_ptr<KSIconGridImage> _gridImage;
    std::size_t _pageIndex;
    std::weak_ptr<KSFolderIcon> _folderIcon;
    std::size_t _visibleRow;
};

// Shows one page element's mini grid, cropped to the rows in view.
class KSIconGridWrapperView final : public TKImageView {
public:
    const std::shared_ptr<KSFolderPageElementWrapper>& element() const { return _element; }
    void setElement(const std::shared_ptr<KSFolderPageElementWrapper>& element);
    void positionAtRow(std::size_t row);
    void reposition();
    // Shows the element's grid image anew, after the element got another one.
    void reloadGridImage();

private:
    std::shared_ptr<KSFolderPageElementWrapper> _element;
};

// The image of a folder icon: a blurred plate and, through a window of three
// rows (four on a tablet), one page's mini grid. The window scrolls to
// another row or slides to another page. With enhanced background contrast a
// plain light plate replaces the blurred one. Main thread only.
class KSFolderIconImageView final : public KSIconImageView,
                                    public KSFolderIconObserver,
                                    public KSIconBlurryBackgroundViewObserver {
public:
    // How long a scroll of the window takes when animated.
    static constexpr double kScrollDuration = 0.4;

    KSFolderIconImageView();
    ~KSFolderIconImageView() override;

    std::shared_ptr<KSFolderIconBackgroundView> backgroundView() const;

    // Scrolling.
    void scrollToTopOfFirstPageAnimated(bool animated) { scrollToTopOfPageAnimated(0, animated); }
    void scrollToTopOfPageAnimated(std::size_t page, bool animated);
    void scrollToFirstGapAnimated(bool animated);
    void scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated);
    std::size_t currentPageIndex() const { return _currentPageIndex; }
    bool isAnimating() const { return _animating; }

    // Mini icons (the window's size is the folder icon view's).
    std::size_t visibleMiniIconListIndex() const { return _currentPageIndex; }
    std::size_t firstVisibleMiniIconIndex() const;
    std::size_t centerVisibleMiniIconIndex() const { return firstVisibleMiniIconIndex() + 4; }
    std::size_t lastVisibleMiniIconIndex() const;
    Rect frameForMiniIconAtIndex(std::size_t iconIndex);
    Rect frameForMiniIconAtIndexPath(const KSIndexPath& path);
    Rect visibleImageRelativeFrameForMiniIconAtIndex(std::size_t iconIndex);

    // Appearance.
    void setIconGridImageAlpha(double alpha);
    void setBackgroundAndIconGridImageAlpha(double alpha);
    void setBackgroundScale(double scale);
    void setWallpaperRelativeCenter(const Point& center);
    void setSuppressesBlurryBackgroundChanges(bool suppresses);

    // Whether the plain plate stands in for the blurred one.
    bool showsAccessibilityBackground() const { return _accessibilityBackgroundView != nullptr; }
    const std::shared_ptr<TKView>& accessibilityBackgroundView() const { return _accessibilityBackgroundView; }
    const std::vector<std::shared_ptr<KSFolderPageElementWrapper>>& pageElements() const { return _pageElements; }
    const std::shared_ptr<KSIconGridWrapperView>& leftWrapperView() const { return _leftWrapperView; }
    const std::shared_ptr<TKView>& pageGridContainer() const { return _pageGridContainer; }

    void setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location,
                                 bool animated) override;
    void updateImageAnimated(bool animated) override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    std::shared_ptr<TKImage> contentsImage() override { return nullptr; }
    std::shared_ptr<TKImage> snapshot() override { return nullptr; }
    // The plate's rounded square in black, whatever the folder shows; one
    // image for every folder icon.
    std::shared_ptr<TKImage> darkeningOverlayImage() override;

    void folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
        const std::shared_ptr<KSFolderIcon>& folderIcon, const std::shared_ptr<KSIconGridImage>& gridImage,
        std::size_t listIndex, const std::shared_ptr<KSIcon>& containedIcon) override;
    void blurryBackgroundViewDidChangeWhetherBlurring(KSIconBlurryBackgroundView& view) override;

protected:
    std::shared_ptr<TKImage> _generateSquareContentsImage() override { return nullptr; }

private:
    std::shared_ptr<KSFolderIcon> _folderIcon() const;
    void _setUpSubviewsIfNeeded();
    void _setPageElements(std::vector<std::shared_ptr<KSFolderPageElementWrapper>> elements);
    void _setupGridViewsInDefaultConfiguration();
    void _showLeftMinigrid();
    void _showRightMinigrid();
    void _setAnimating(bool animating);
    // Earlier pages lie to the left, or to the right in a right-to-left
    // layout when `followsLayoutDirection`.
    void _scrollToPageRow(std::size_t page, std::size_t row, bool animated, bool followsLayoutDirection);
    void _performScrolling(bool movingToLeft, bool movingToRight, std::size_t targetPageIndex,
                           std::size_t targetPageScrollRow, const std::shared_ptr<KSFolderPageElementWrapper>& newLeft,
                           const std::shared_ptr<KSFolderPageElementWrapper>& newRight, bool animated);
    std::shared_ptr<KSFolderPageElementWrapper> _elementAt(std::size_t index) const;
    std::shared_ptr<KSFolderPageElementWrapper> _currentElement() const { return _elementAt(_currentPageIndex); }

    std::shared_ptr<KSFolderIconBackgroundView> _backgroundView;
    std::shared_ptr<TKView> _accessibilityBackgroundView;
    std::shared_ptr<TKView> _pageGridContainer;
    std::shared_ptr<KSIconGridWrapperView> _leftWrapperView;
    std::shared_ptr<KSIconGridWrapperView> _rightWrapperView;
    std::vector<std::shared_ptr<KSFolderPageElementWrapper>> _pageElements;
    std::size_t _currentPageIndex = 0;
    bool _animating = false;

    void _updateAccessibilityBackgroundContrast();
};
