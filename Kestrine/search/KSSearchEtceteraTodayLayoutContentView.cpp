/*
 * Lays out the today page: a list view at the back, with weather and date views in front, and up
 * to two scroll views whose insets and offsets follow the style, the size and the bar inset. The
 * style decides which accessories show. Setters swap views and request a layout, and the layout
 * pass places everything and recomputes the insets. Insets are also updated directly when a scroll
 * view is set or the date-time flag changes.
 */
#include "search/KSSearchEtceteraTodayLayoutContentView.h"

#include "search/KSSearchEtceteraMetrics.h"

#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "toolkit/TKScrollView.h"

#include <algorithm>

namespace {

bool isZero(double value) { return value == 0; }

} // namespace

KSSearchEtceteraTodayLayoutContentView::KSSearchEtceteraTodayLayoutContentView(const Rect& frame)
    : KSSearchEtceteraLayoutContentView(frame) {}

void KSSearchEtceteraTodayLayoutContentView::setTodayView(const std::shared_ptr<TKView>& todayView) {
    if (_todayView == todayView) {
        return;
    }
    if (_todayView) {
        _todayView->removeFromSuperview();
    }
    _todayView = todayView;
    if (_todayView) {
        // Index 0 keeps the list behind the weather and date views, whichever of them was set
        // first.
        insertSubviewAtIndex(_todayView, 0);
    }
    setNeedsLayout();
}

void KSSearchEtceteraTodayLayoutContentView::setTodayListMajorScrollView(
    const std::shared_ptr<TKScrollView>& scrollView) {
    _todayListMajorScrollView = scrollView;
    // Takes effect at once, without waiting for a layout. Null is fine here: the update returns
    // early, so a column can be cleared.
    _updateContentInsetsForScrollView(scrollView);
}

void KSSearchEtceteraTodayLayoutContentView::setTodayListMinorScrollView(
    const std::shared_ptr<TKScrollView>& scrollView) {
    _todayListMinorScrollView = scrollView;
    _updateContentInsetsForScrollView(scrollView);
}

void KSSearchEtceteraTodayLayoutContentView::setWeatherView(const std::shared_ptr<TKView>& weatherView) {
    if (_weatherView == weatherView) {
        return;
    }
    if (_weatherView) {
        _weatherView->removeFromSuperview();
    }
    _weatherView = weatherView;
    if (_weatherView) {
        _weatherView->setAutoresizingMask(TKViewAutoresizingNone);
        // The weather view joins the hierarchy only in styles that show it, whereas the date view
        // is always added and merely hidden. Layout relies on this when it checks the weather
        // view's superview.
        if (KSSearchEtceteraMetrics::shouldShowWeatherViewForStyle(currentStyle())) {
            addSubview(_weatherView);
        }
    }
    setNeedsLayout();
}

void KSSearchEtceteraTodayLayoutContentView::setDateView(const std::shared_ptr<TKView>& dateView) {
    if (_dateView == dateView) {
        return;
    }
    if (_dateView) {
        _dateView->removeFromSuperview();
    }
    _dateView = dateView;
    if (_dateView) {
        _dateView->setAutoresizingMask(TKViewAutoresizingNone);
        _dateView->setHidden(!KSSearchEtceteraMetrics::shouldShowDateViewForStyle(currentStyle()));
        addSubview(_dateView);
    }
    setNeedsLayout();
}

void KSSearchEtceteraTodayLayoutContentView::setWeatherViewOffset(const Point& offset) {
    _weatherViewOffset = offset;
    setNeedsLayout();
}

void KSSearchEtceteraTodayLayoutContentView::setDateViewOffset(const Point& offset) {
    _dateViewOffset = offset;
    setNeedsLayout();
}

void KSSearchEtceteraTodayLayoutContentView::setContainsDateTimeDisplay(bool contains) {
    if (_containsDateTimeDisplay == contains) {
        return;
    }
    _containsDateTimeDisplay = contains;
    // The date header follows the minor column when two columns show.
    _updateContentInsetsForScrollView(KSSearchEtceteraMetrics::isShowingTwoWidgetColumns()
                                          ? _todayListMinorScrollView
                                          : _todayListMajorScrollView);
}

void KSSearchEtceteraTodayLayoutContentView::setCurrentStyle(KSSearchEtceteraStyle style) {
    if (style == currentStyle()) {
        return;
    }
    // The base class has to take the new style first, because the inset update reached through
    // setContainsDateTimeDisplay reads currentStyle().
    KSSearchEtceteraLayoutContentView::setCurrentStyle(style);
    const bool weather = KSSearchEtceteraMetrics::shouldShowWeatherViewForStyle(style);
    const bool date = KSSearchEtceteraMetrics::shouldShowDateViewForStyle(style);
    const bool topInset = KSSearchEtceteraMetrics::shouldAddTopInsetForStyle(style);
    const bool navBarInset = KSSearchEtceteraMetrics::shouldAddNavBarInsetForStyle(style);
    if (_weatherView) {
        if (weather) {
            addSubview(_weatherView);
        } else {
            _weatherView->removeFromSuperview();
        }
    }
    if (_dateView) {
        _dateView->setHidden(!date);
    }
    _todayViewShouldBeOffset = weather || date || navBarInset || topInset;
    // Recomputes one list's insets, and only if the flag flips. The layout requested next covers
    // both lists in either case.
    setContainsDateTimeDisplay(topInset);
    setNeedsLayout();
}

Size KSSearchEtceteraTodayLayoutContentView::contentSizeForContainerSize(const Size& size) const {
    // Asks for the same page 0 frame that layoutSubviews gives the today view, so the size
    // reported here matches the one laid out.
    return KSFFoyerViewMetrics::suggestedFrameForListForPagePageBounds(0, {{0, 0}, size}).size;
}

double KSSearchEtceteraTodayLayoutContentView::_accessoryTopInset() const {
    // The result is subtracted from the accessories' y, lifting them. With a bar inset of 44, a
    // style that adds the bar inset to its content gives 0, and other styles lift them by 44.
    return KSSearchEtceteraMetrics::shouldAddNavBarInsetForStyle(currentStyle()) ? 0 : _navigationBarTopInset;
}

void KSSearchEtceteraTodayLayoutContentView::layoutSubviews() {
    KSSearchEtceteraLayoutContentView::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_todayView) {
        _todayView->setFrame(KSFFoyerViewMetrics::suggestedFrameForListForPagePageBounds(0, bounds));
    }
    // The insets depend on the bounds, so a resize has to recompute them here.
    updateContentInsets();

    const double topInset = _accessoryTopInset();
    const bool rightToLeft = _shouldReverseLayoutDirection();
    Rect weatherFrame = Rect::null();
    if (_weatherView) {
        Point corner = KSFFoyerViewMetrics::suggestedLeadingBottomCornerForWeatherViewForPageBounds(bounds);
        const Size size = _weatherView->bounds().size;
        // The leading corner is on the right when the page reads right to left.
        if (rightToLeft) {
            // On a page 400 wide, a view 100 wide with its corner at x 20 moves to 400 - (20 +
            // 100) = 280, which leaves the same 20 on the right.
            corner.x = bounds.width() - (corner.x + size.width);
        }
        // The corner is the bottom one, so the height comes off to reach the origin. A corner y of
        // 200, height 50, inset 10 and offset 5 give 135; a larger offset moves the view up.
        weatherFrame = {{corner.x, corner.y - size.height - topInset - _weatherViewOffset.y}, size};
        _weatherView->setFrame(weatherFrame);
    }
    if (_dateView) {
        Rect dateFrame = KSFFoyerViewMetrics::suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(
            bounds, KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(currentStyle()));
        dateFrame.origin.y -= topInset + _dateViewOffset.y;
        // A weather view that the style took out of the hierarchy is still held and still has a
        // frame, but must not push the date aside.
        if (_weatherView && _weatherView->superview().get() == this) {
            // The negative inset widens the weather frame on both sides. With a clearance of 10,
            // weather from 20 to 120 becomes 10 to 130; a date from 100 to 380 overlaps it by 30
            // and shrinks to 130 to 380.
            const Rect clearance = weatherFrame.insetBy(-kDateToWeatherClearance, 0);
            if (dateFrame.intersects(clearance)) {
                const double overlap = dateFrame.intersection(clearance).width();
                dateFrame.size.width -= overlap;
                // Left to right, the date gives way on its left, so its origin moves too. Right to
                // left, the weather is on the right and cutting the width is enough.
                if (!rightToLeft) {
                    dateFrame.origin.x += overlap;
                }
            }
        }
        _dateView->setFrame(dateFrame);
    }
}

void KSSearchEtceteraTodayLayoutContentView::updateContentInsets() {
    // Each list is handled separately, since its insets depend on its own content size and its
    // offset on its own scroll position.
    _updateContentInsetsForScrollView(_todayListMajorScrollView);
    _updateContentInsetsForScrollView(_todayListMinorScrollView);
}

void KSSearchEtceteraTodayLayoutContentView::_updateContentInsetsForScrollView(
    const std::shared_ptr<TKScrollView>& scrollView) {
    const KSSearchEtceteraStyle style = currentStyle();
    // Styles are matched against a mask of supported modes. One without the today mode leaves the
    // list's insets and offset untouched.
    if (!scrollView || (KSSearchEtceteraSupportedModesForStyle(style) & KSSearchEtceteraViewControllerModeToday) == 0) {
        return;
    }
    const EdgeInsets insets = KSSearchEtceteraMetrics::contentInsetsForStyleBoundsContentSizeNavigationBarInset(
        style, bounds(), scrollView->contentSize(), _navigationBarTopInset);
    // The old inset and offset are read before anything is set, because the choice below compares
    // them with the new inset.
    const double currentTop = scrollView->contentInset().top;
    const Point currentOffset = scrollView->contentOffset();
    // The starting choice is the new top. It stands for a list resting at its old top, and also
    // when the top inset changes between zero and non-zero.
    Point offset{0, -insets.top};
    // A list scrolled away from its top keeps its place, moved down by a
    // larger new inset but never above the new top.
    if (isZero(insets.top) == isZero(currentTop) && currentOffset.y != -currentTop) {
        double y = currentOffset.y;
        if (insets.top > currentTop) {
            y -= insets.top - currentTop;
        }
        // An inset growing from 50 to 80 takes an offset of 200 to 170. One shrinking from 80 to
        // 50 leaves y at -60, which the limit raises to -50.
        offset.y = std::max(y, -insets.top);
    }
    // The metrics have the last word, given the style's resting offset, so the final offset may
    // differ from the one worked out above.
    offset = KSSearchEtceteraMetrics::adjustTargetContentOffsetForScrollViewWithDefaultRestingOffset(
        offset, *scrollView,
        KSSearchEtceteraMetrics::defaultRestingOffsetForStyleNavigationBarInset(style, _navigationBarTopInset));
    scrollView->setContentInset(insets);
    // Only a real change moves the list: setting the offset it has would stop
    // a scroll on its way (a deceleration, a scroll to the top).
    if (offset != currentOffset) {
        scrollView->setContentOffset(offset);
    }
}
