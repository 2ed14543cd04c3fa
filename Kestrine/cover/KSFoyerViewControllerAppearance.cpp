// The active appearance of the cover's root controller: the union of what
// its participants show, interpolated while the pages move, and how it is
// carried into the root's views.

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "cover/KSFoyerViewController.h"

#include "base/KSPagedScrollView.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerView.h"

#include "base/KSLog.h"
#include "base/KSSteppedAnimationTimingFunctionCalculator.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarOverrideData.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"

#include <cmath>

namespace {

// The merged appearance is created under this identifier, and _activeComponent and
// previousComponent look its components up by the same string. If the two sides differed, the
// lookups would find nothing and read as not hidden with no offset.
constexpr const char* kActiveIdentifier = "(active)";
// Marks both the merged presentation and the hiding components that
// _updateLocalAppearanceForPresentation puts into the local appearance, so that method can find
// and remove its own entries without touching those of other requesters.
constexpr const char* kPresentationIdentifier = "KSFoyerPresentation";
constexpr std::int64_t kActivePriority = 100;
constexpr std::int64_t kPresentationPriority = -1;
// Offsets that stand for the full height and the full width of the root view.
constexpr double kFullHeightOffset = 202020;
// Like the height value above, this is compared by magnitude, so its sign still gives the
// direction. The SlideableContent case swaps both for real sizes before anything is interpolated.
constexpr double kFullWidthOffset = 303030;
// The lock screen's wallpaper and how its blurred copy is laid out.
constexpr std::int64_t kLockScreenWallpaperVariant = 0;
constexpr std::uint64_t kEffectViewTransformOptions = 2;
// The tint fades in over the last part of a transition, to half opacity.
const SWInterval kUnitInterval{0, true, 1, true};
const SWInterval kTintingInterval{0.4, true, 1, true};
const SWInterval kTintingAlphaInterval{0, true, 0.5, true};

// The update builds one component for each entry here. A type added to this list also needs its
// own case in the switch there, or its component goes into the result with nothing but a priority.
const std::vector<KSFoyerComponentType> kComponentTypes = {
    KSFoyerComponentType::DateView,    KSFoyerComponentType::StatusBar,        KSFoyerComponentType::PageControl,
    KSFoyerComponentType::PageContent, KSFoyerComponentType::SlideableContent, KSFoyerComponentType::Wallpaper,
    KSFoyerComponentType::Tinting};

// What a union says of one property of a type: the winning component's
// value; a missing component reads as not hidden, no offset, no flag.
bool unionHidden(const KSFoyerAppearance& appearance, KSFoyerComponentType type) {
    // The lookup is by type and property, so the hidden state and the offset of one type may come
    // from two different components of the union.
    const auto component = appearance.componentForTypeProperty(type, KSFoyerComponentPropertyHidden);
    return component && component->isHidden();
}
Point unionOffset(const KSFoyerAppearance& appearance, KSFoyerComponentType type) {
    const auto component = appearance.componentForTypeProperty(type, KSFoyerComponentPropertyOffset);
    return component ? component->offset() : Point{};
}
// The fallback T{} is an empty optional or a null pointer for the types used here. The DateView
// case relies on that to leave a property unset when no participant supplies it.
template <class T, class Read>
T unionProperty(const KSFoyerAppearance& appearance, KSFoyerComponentType type, KSFoyerComponentProperties property,
                Read read) {
    const auto component = appearance.componentForTypeProperty(type, property);
    return component ? read(*component) : T{};
}

// Builds text for the log: no components give "(none)", one is printed bare, and several are
// joined as "{a, b}".
std::string componentsText(const std::vector<std::shared_ptr<KSFoyerComponent>>& components) {
    if (components.empty()) {
        return "(none)";
    }
    std::string text;
    for (const auto& component : components) {
        text += (text.empty() ? "" : ", ") + component->description();
    }
    return components.size() == 1 ? text : "{" + text + "}";
}

// The components of `a` that `b` lacks.
std::vector<std::shared_ptr<KSFoyerComponent>> componentsMissingFrom(const KSFoyerAppearance& a,
                                                                    const KSFoyerAppearance& b) {
    // Components are matched by isEqual and not by pointer, since each update builds new objects.
    // A component whose value changed therefore shows up in both the Added and the Removed log
    // lines.
    std::vector<std::shared_ptr<KSFoyerComponent>> missing;
    const auto others = b.components();
    for (const auto& component : a.components()) {
        if (std::none_of(others.begin(), others.end(), [&](const auto& other) { return component->isEqual(*other); })) {
            missing.push_back(component);
        }
    }
    return missing;
}

bool pointsEqual(const Point& a, const Point& b) { return SWFloatEqualToFloat(a.x, b.x) && SWFloatEqualToFloat(a.y, b.y); }

} // namespace

// MARK: - Interpolation

double KSFoyerViewController::valueForTransitionIntervalTimingFunction(
    const SWInterval& interval, const std::optional<std::string>& timingFunction) const {
    // Outside a transition the end value is returned as it is, so callers can use the same call
    // for settled and moving states.
    if (!isTransitioning()) {
        return interval.end;
    }
    // A named timing function is evaluated at the percentage last given to the calculator; without
    // a name the plain clamped fraction is used. Both are stored early in the update, before any
    // component is built. With t = 0.25, an interval from 1 to 0 gives 1 + 0.25 * (0 - 1) = 0.75.
    const double t =
        timingFunction ? _interactiveAnimationCalculator->valueForFunctionWithName(*timingFunction) : _appearanceFraction;
    return interval.start + t * (interval.end - interval.start);
}

Point KSFoyerViewController::offsetForTransitionFromOffsetToOffset(const Point& from, const Point& to) const {
    // Each axis is interpolated on its own with the plain fraction and no timing curve, so the
    // offset follows the finger. From (0, 0) to (0, -800) at 0.25 the result is (0, -200).
    return Point{valueForTransitionIntervalTimingFunction(SWInterval{from.x, true, to.x, true}, std::nullopt),
                 valueForTransitionIntervalTimingFunction(SWInterval{from.y, true, to.y, true}, std::nullopt)};
}

double KSFoyerViewController::alphaForTransitionFromHiddenToHidden(bool fromHidden, bool toHidden,
                                                                   const std::optional<std::string>& timingFunction) const {
    // Hidden counts as alpha 0 and shown as 1. When both ends agree the interval has no length and
    // the alpha stays constant, whatever the timing function returns.
    return valueForTransitionIntervalTimingFunction(SWInterval{fromHidden ? 0.0 : 1.0, true, toHidden ? 0.0 : 1.0, true},
                                                    timingFunction);
}

// MARK: - The update

void KSFoyerViewController::updateActiveAppearanceForReason(const std::string& reason) {
    // The update runs in stages: take the transition fraction, refresh the presentation and
    // through it the local appearance, merge the participants, build one result component per type
    // from the union and the previous appearance, then publish the result and apply it to the
    // views. Each stage reads what an earlier one stored, so the stages can't be reordered freely.
    KS_ASSERT_MAIN_THREAD();
    const auto view = foyerView();
    // With no visible page the active appearance is left as it was.
    if (!view || view->scrollView()->visiblePageRange().length == 0) {
        return;
    }
    // An update during a rotation is dropped and not queued. Nothing in this method replays it, so
    // the state it would have shown waits for the next call.
    if (_preventAppearanceUpdatesForRotation) {
        KSLogFoyer().debug("%@ Ignoring appearance update for %@ because we are in a rotation.",
                           KSFLoggingMethodProem(this), reason);
        return;
    }
    KSLogFoyer().debug("%@ Beginning appearance update for %@... --------", KSFLoggingMethodProem(this), reason);

    // Scrolling past the first page can make a bound negative, and converting a negative double
    // such as -1.0 to an unsigned integer is undefined, so it is raised to 0 first. The cast then
    // drops the fraction: 1.9 becomes 1.
    const auto startIndex = static_cast<std::uint64_t>(std::max(0.0, _transitionContext.interval.start));
    const auto targetIndex = static_cast<std::uint64_t>(std::max(0.0, _transitionContext.interval.end));
    const auto startPage = pageViewControllerAtIndex(startIndex);
    const auto targetPage = pageViewControllerAtIndex(targetIndex);
    KS_ASSERT(startPage, "there is no page controller at starting index " + std::to_string(startIndex));
    KS_ASSERT(targetPage, "there is no page controller at target index " + std::to_string(targetIndex));
    // Just the target page is asked for its appearance. The starting side of every interpolation
    // comes from the previous appearance instead.
    const auto pageAppearance = KSFoyerAppearance::appearanceForProvider(targetPage.get());
    const auto pagePresentation = KSFoyerPresentation::presentationForProvider(targetPage.get());

    const bool transitioning = _isSourceTransitioning();
    // This fraction stays unclamped for the half-way test, the end test and the tint, while
    // offsets and alphas use the clamped copy. Without a transition it is 1, which means fully
    // arrived.
    const double f = transitioning ? SWIntervalFractionForValue(_sourceContext->interval, _sourceContext->value) : 1;
    _appearanceFraction = std::clamp(f, 0.0, 1.0);
    // Must come before the first valueForFunctionWithName call below, because the calculator
    // evaluates its curves at this percentage.
    _interactiveAnimationCalculator->setPercentComplete(_appearanceFraction);

    // The presentation, while the view is in a window.
    const auto modalAppearance = appearanceForParticipant(_modalPresentationController.get());
    // The window supplies the coordinate space in which the regions are compared. Without one, the
    // last presentation and the local components derived from it stay in force.
    if (const auto window = view->window()) {
        auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(window);
        presentation->setIdentifier(std::string(kPresentationIdentifier));
        presentation->unionPresentation(presentationForParticipant(_modalPresentationController.get()).get());
        presentation->unionPresentation(pagePresentation.get());
        presentation->unionPresentation(externalPresentation().get());
        // An equal presentation is not stored again, which also skips the overlap tests. When it
        // did change, the local appearance has to be refreshed here, before it is merged below, so
        // that a newly covered date view or page control is already hidden in this pass.
        if (!_activePresentation || !presentation->isEqual(*_activePresentation)) {
            _activePresentation = presentation;
            _updateLocalAppearanceForPresentation();
            KSLogFoyer().debug("%@ New presentation: %@", KSFLoggingMethodProem(this), presentation);
        }
    }

    // The union, in a fixed order.
    auto unionAppearance = KSFoyerAppearance::appearanceWithIdentifier(std::string(kActiveIdentifier));
    unionAppearance->unionAppearance(pageAppearance.get());
    unionAppearance->unionAppearance(_localAppearance.get());
    // This participant counts only while it is active, so its components drop out of the union as
    // soon as it leaves that state.
    if (_slideUpToAppController && _slideUpToAppController->participantState() == KSFoyerParticipantState::Active) {
        unionAppearance->unionAppearance(KSFoyerAppearance::appearanceForProvider(_slideUpToAppController.get()).get());
    }
    unionAppearance->unionAppearance(modalAppearance.get());
    unionAppearance->unionAppearance(appearanceForParticipant(_bottomPresentationController.get()).get());
    const KSFoyerAppearance& U = *unionAppearance;
    // The starting point for the interpolations below. It is taken before _activeAppearance is
    // replaced, and the shared pointer keeps the old appearance alive for the change checks that
    // follow the replacement.
    const std::shared_ptr<const KSFoyerAppearance> previous = _previousAppearance ? _previousAppearance : _activeAppearance;

    auto result = KSFoyerAppearance::appearanceWithIdentifier(std::string(kActiveIdentifier));
    // A modal style of Inherit leaves the decision to the union. Style and colour are taken from
    // the same source, so a modal style is never paired with a colour from another participant.
    const bool modalDecides = modalAppearance && modalAppearance->backgroundStyle() != KSFoyerBackgroundStyle::Inherit;
    result->setBackgroundStyle(modalDecides ? modalAppearance->backgroundStyle() : U.backgroundStyle());
    result->setBackgroundColor(modalDecides ? modalAppearance->backgroundColor() : U.backgroundColor());

    // Legibility: interpolated for the appearance, switched at half way for the status bar.
    std::shared_ptr<const TKLegibilitySettings> target;
    // The first settings found win: the modal presentation, then the target page, then the
    // provider. If none has any, the target is null and is passed on as such.
    for (const auto& candidate : {modalAppearance ? modalAppearance->legibilitySettings() : nullptr,
                                  pageAppearance ? pageAppearance->legibilitySettings() : nullptr,
                                  _legibilityProvider ? _legibilityProvider->currentLegibilitySettings() : nullptr}) {
        if (candidate) {
            target = candidate;
            break;
        }
    }
    const auto old = previous ? previous->legibilitySettings() : nullptr;
    std::shared_ptr<const TKLegibilitySettings> interpolated = target;
    std::shared_ptr<const TKLegibilitySettings> discrete = target;
    if (transitioning) {
        // While pages move, the appearance gets blended settings on their own named curve.
        interpolated = KSFoyerInterpolateLegibilitySettings(
            old, target, _interactiveAnimationCalculator->valueForFunctionWithName("legibilitySettings"));
        // The discrete settings don't blend: at f = 0.49 the status bar still has the old ones, at
        // 0.5 it has the target's.
        discrete = f < 0.5 ? old : target;
    }
    result->setLegibilitySettings(interpolated);

    // One component of each type.
    const auto previousComponent = [&](KSFoyerComponentType type) -> std::shared_ptr<KSFoyerComponent> {
        return previous ? previous->componentForTypeIdentifier(type, std::string(kActiveIdentifier)) : nullptr;
    };
    // Without a previous appearance a type counts as having been shown, so a first pass has shown
    // content, not hidden content, as its starting point.
    const auto previousHidden = [&](KSFoyerComponentType type) {
        const auto component = previousComponent(type);
        return component && component->isHidden();
    };
    const auto previousOffset = [&](KSFoyerComponentType type) {
        const auto component = previousComponent(type);
        return component ? component->offset() : Point{};
    };
    const auto flagOf = [](const KSFoyerAppearance& appearance, KSFoyerComponentType type) {
        return appearance.flagForComponentType(type);
    };
    // True when there is no distance between two different pages left to cover. The date view then
    // needs no pinning to one of them.
    const bool sameEnds = startIndex == targetIndex || SWFloatEqualToFloat(f, 1);
    const double rootHeight = view->bounds().size.height;
    const double rootWidth = view->bounds().size.width;

    for (const KSFoyerComponentType type : kComponentTypes) {
        auto component = KSFoyerComponent::componentWithType(type)->priority(kActivePriority);
        const bool h = unionHidden(U, type);
        const bool hp = previousHidden(type);
        switch (type) {
        case KSFoyerComponentType::DateView: {
            component->setOffset(offsetForTransitionFromOffsetToOffset(previousOffset(type), unionOffset(U, type)));
            if (const auto string = unionProperty<std::optional<std::string>>(
                    U, type, KSFoyerComponentPropertyString, [](const auto& c) { return c.string(); })) {
                component->setString(string);
            }
            if (const auto color = unionProperty<std::shared_ptr<const TKColor>>(
                    U, type, KSFoyerComponentPropertyColor, [](const auto& c) { return c.color(); })) {
                component->setColor(color);
            }
            if (const auto shown = unionProperty<std::shared_ptr<TKView>>(
                    U, type, KSFoyerComponentPropertyView, [](const auto& c) { return c.view(); })) {
                component->setView(shown);
            }
            // For the date view this value is a page alignment, which _updateDateTimeView reads as
            // an integer. The branch below may replace it during a transition.
            if (const auto winner = U.componentForTypeProperty(type, KSFoyerComponentPropertyValue)) {
                component->setValue(winner->value());
            }
            component->setFlag(flagOf(U, type));
            bool hidden = h;
            // One end shows the date and the other hides it, so the date is tied to the page that
            // shows it: the target if it was hidden before, otherwise the start.
            if (!sameEnds && hp != h) {
                const std::uint64_t index = hp ? targetIndex : startIndex;
                // The index is stored relative to the main page, and both operands are made signed
                // before subtracting so that pages before it come out negative. With the main page
                // at 1 and the date showing on page 0, the value is -1.
                component->setValue(Value(static_cast<std::int64_t>(index) - static_cast<std::int64_t>(_indexOfMainPage())));
                // Since the two ends differ in this branch, the result is false, and the date
                // stays unhidden until the transition is over.
                hidden = h && hp;
            }
            component->setHidden(hidden);
            // The end state passed here is the adjusted one, not the union's. A date that is
            // leaving therefore runs from 1 to 1 and moves off with its page at full alpha, while
            // one that is arriving fades in from 0 to 1.
            component->setAlpha(alphaForTransitionFromHiddenToHidden(hp, hidden, std::string("dateViewAlpha")));
            break;
        }
        case KSFoyerComponentType::StatusBar: {
            if (const auto winner = U.componentForTypeProperty(type, KSFoyerComponentPropertyValue)) {
                component->setValue(winner->value());
            }
            component->setHidden(h);
            component->setAlpha(alphaForTransitionFromHiddenToHidden(hp, h, std::string("statusBarAlpha")));
            // During a transition a yes at either end holds for its whole length, so the flag
            // doesn't drop while the side that asked for it is still on screen. Once settled, the
            // union alone decides.
            const bool eitherYes = SWSettingFlagIsYes(flagOf(U, type)) ||
                                   (previous && SWSettingFlagIsYes(flagOf(*previous, type)));
            component->setFlag(transitioning && eitherYes ? SWSettingFlagYes : flagOf(U, type));
            component->setLegibilitySettings(discrete);
            break;
        }
        case KSFoyerComponentType::PageControl:
            component->setHidden(h);
            component->setAlpha(alphaForTransitionFromHiddenToHidden(hp, h, std::string("pageControlAlpha")));
            break;
        case KSFoyerComponentType::PageContent:
            component->setHidden(h);
            // _updatePageContent turns this flag into the scroll view's bounce setting.
            component->setFlag(flagOf(U, type));
            component->setAlpha(alphaForTransitionFromHiddenToHidden(hp, h, std::string("pageContentAlpha")));
            break;
        case KSFoyerComponentType::SlideableContent: {
            Point offset = unionOffset(U, type);
            // The placeholder has to become a real distance before interpolation; otherwise 1% of
            // a transition would already move the content by about 2020 points. copysign keeps the
            // direction: -202020 in a root 800 points high becomes -800.
            if (SWFloatEqualToFloat(std::abs(offset.y), kFullHeightOffset)) {
                offset.y = std::copysign(rootHeight, offset.y);
            }
            if (SWFloatEqualToFloat(std::abs(offset.x), kFullWidthOffset)) {
                offset.x = std::copysign(rootWidth, offset.x);
            }
            component->setOffset(offsetForTransitionFromOffsetToOffset(previousOffset(type), offset));
            break;
        }
        case KSFoyerComponentType::Wallpaper:
            // While pages move, the wallpaper copy is hidden only if both ends hide it, so it is
            // there as long as either end needs it. Its alpha doesn't fade, it is either 0 or 1.
            component->setHidden(transitioning ? (hp && h) : h);
            component->setAlpha(component->isHidden() ? 0 : 1);
            break;
        case KSFoyerComponentType::Tinting:
            component->setHidden(transitioning ? (hp && h) : h);
            if (transitioning) {
                // A tint that was hidden before follows the fraction forwards, and one that was
                // shown follows it backwards, so leaving retraces the fade of arriving. For a
                // shown tint at f = 0.3, x is 0.7, the middle of the range 0.4 to 1, which
                // corresponds to alpha 0.25.
                const double x = hp ? f : 1 - f;
                component->setAlpha(
                    SWIntervalSubIntervalValueForValue(kUnitInterval, kTintingInterval, kTintingAlphaInterval, x));
            }
            break;
        default:
            break;
        }
        result->addComponent(component);
    }

    // Apply.
    result->setTransitional(transitioning);
    // The result is stored even if it equals the old one, but then the method ends here: no event,
    // no page callbacks and no view work. The view updates below thus run when the appearance
    // changed, or when there was none before.
    const std::shared_ptr<const KSFoyerAppearance> before = _activeAppearance;
    _activeAppearance = result;
    if (before && before->isEqualToAppearance(*result)) {
        return;
    }
    KSLogFoyer().debug("%@ Appearance did change for reason [%@]...", KSFLoggingMethodProem(this), reason);
    if (before) {
        KSLogFoyer().debug("%@ Added: %@", KSFLoggingMethodProem(this),
                           componentsText(componentsMissingFrom(*result, *before)));
        KSLogFoyer().debug("%@ Removed: %@", KSFLoggingMethodProem(this),
                           componentsText(componentsMissingFrom(*before, *result)));
    }
    // Sent after the new appearance is stored and before the views are updated, so a handler that
    // asks for the active state gets the new values while the views still show the old ones.
    handleEventType(KSFoyerEventType::AppearanceChanged);

    const bool animated = TKViewAnimation::isInAnimationBlock();
    const auto previousSlideable = previousComponent(KSFoyerComponentType::SlideableContent);
    const Point newOffset = _slideableContentOffset();
    // The change is measured against the starting appearance, not against the one just replaced.
    // These two can differ when _previousAppearance is set.
    const bool offsetChanged = !pointsEqual(previousSlideable ? previousSlideable->offset() : Point{}, newOffset);
    const bool newPageContentHidden = _isPageContentHidden();
    const bool pageContentChanged = previousHidden(KSFoyerComponentType::PageContent) != newPageContentHidden;
    const bool modalTransitioning = _modalPresentationController->isTransitioning();
    // Page callbacks are held back while pages are moving. Otherwise a changed slide offset,
    // changed page content visibility or a modal transition starts them, and the completion below
    // ends them.
    if (!isTransitioning() && (offsetChanged || pageContentChanged || modalTransitioning)) {
        // Content slid up by the full height is off screen: in a root 800 points high, an offset
        // of -800 counts as not visible and -799 still as visible.
        const bool visible = newOffset.y > -rootHeight && !_modalPresentationController->isPresentingContent() &&
                             !newPageContentHidden;
        _beginAppearanceTransitionForPageViewControllersToVisible(visible, animated);
    }

    // The completion may run after the controller is gone, so it holds a weak reference and locks
    // it first.
    const std::weak_ptr<KSFoyerViewController> weakSelf = sharedFromThis<KSFoyerViewController>();
    SWUIAnimationFactory::addAlongsideAnimationsCompletion(
        [this] {
            // The background has to be updated before the wallpaper effect view, because a newly
            // created effect view copies the root view's background style.
            _updateDateTimeView();
            _statusBar->update();
            _updatePageControl();
            _updatePageContent();
            _updateBackground();
            _updateForegroundView();
            _updateLegibilitySettings();
            _updateWallpaperEffectView();
            _updateTintingView();
        },
        [weakSelf, pageContentChanged, offsetChanged, modalTransitioning, newPageContentHidden, newOffset](bool) {
            const auto self = weakSelf.lock();
            // Time may have passed since the animation was set up. If the controller is no longer
            // active or a new transition has started, this completion must not report an end
            // state.
            if (!self || !self->isActiveParticipant() || self->isTransitioning()) {
                return;
            }
            // A change counts as settled only if the value this pass set is still the current one.
            // If a later update has changed it again, this completion doesn't end the transition
            // on its account.
            const bool pcSettled = pageContentChanged && newPageContentHidden == self->_isPageContentHidden();
            const bool slideSettled = offsetChanged && pointsEqual(newOffset, self->_slideableContentOffset());
            const auto view = self->foyerView();
            // A settled content or offset change is enough on its own. If only a modal transition
            // led here, the callbacks end just when the modal controller no longer presents
            // content.
            if ((pcSettled || slideSettled || modalTransitioning) &&
                (pcSettled || slideSettled || !self->_modalPresentationController->isPresentingContent())) {
                const double height = view ? view->bounds().size.height : 0;
                // Visibility is worked out again from the current state, not taken from the start
                // of the animation.
                self->_endAppearanceTransitionForPageViewControllersToVisible(
                    !self->_isPageContentHidden() && self->_slideableContentOffset().y > -height);
            }
        });
}

std::shared_ptr<KSFoyerComponent> KSFoyerViewController::_activeComponent(KSFoyerComponentType type) const {
    // Null until the first update has stored an appearance, so callers have to check. The two
    // helpers below read null as not hidden and as a zero offset.
    return _activeAppearance ? _activeAppearance->componentForTypeIdentifier(type, std::string(kActiveIdentifier))
                             : nullptr;
}

bool KSFoyerViewController::_isPageContentHidden() const {
    const auto component = _activeComponent(KSFoyerComponentType::PageContent);
    return component && component->isHidden();
}

Point KSFoyerViewController::_slideableContentOffset() const {
    const auto component = _activeComponent(KSFoyerComponentType::SlideableContent);
    return component ? component->offset() : Point{};
}

void KSFoyerViewController::_updateLocalAppearanceForPresentation() {
    const auto view = foyerView();
    if (!view || !_activePresentation) {
        return;
    }
    // The edits go into a copy that replaces the member at the end, so whoever still holds the old
    // appearance sees it unchanged.
    auto local = _localAppearance->copy();
    const auto dateComponent =
        local->componentForTypeIdentifier(KSFoyerComponentType::DateView, std::string(kPresentationIdentifier));
    const auto pageControlComponent =
        local->componentForTypeIdentifier(KSFoyerComponentType::PageControl, std::string(kPresentationIdentifier));
    // During a transition the date is tested where it will come to rest, not where it is now, so
    // its hidden state doesn't flip while the pages pass by. Otherwise the current scroll offset
    // is used.
    const double offset = _isSourceTransitioning() ? _sourceContext->interval.end
                                                   : view->scrollView()->pageRelativeScrollOffset();
    const auto dateRegion = KSFoyerRegion::regionForCoordinateSpaceWithExtent(
        view, view->dateViewPresentationExtentForPageRelativeScrollOffset(offset));
    // Regions with the overlay role may lie over the date without hiding it. The page control test
    // further down makes no such exception.
    const auto covering = _activePresentation->firstRegionIntersectingCoordinateSpaceExcludingRegionsWithRole(
        dateRegion, KSFoyerRegionRole::Overlay);
    // A hiding component is added only if there is none and removed only once nothing covers the
    // date, so repeated calls don't pile up duplicates.
    if (!dateComponent && covering) {
        local->addComponent(KSFoyerComponent::dateView()
                                ->identifier(std::string(kPresentationIdentifier))
                                ->priority(kPresentationPriority)
                                ->hidden(true));
    } else if (dateComponent && !covering) {
        local->removeComponent(dateComponent);
    }
    const bool coversDots = _activePresentation->intersectsCoordinateSpace(view->pageControl());
    if (coversDots && !pageControlComponent) {
        local->addComponent(KSFoyerComponent::pageControl()
                                ->identifier(std::string(kPresentationIdentifier))
                                ->priority(kPresentationPriority)
                                ->hidden(true));
    } else if (!coversDots && pageControlComponent) {
        local->removeComponent(pageControlComponent);
    }
    _localAppearance = local;
}

void KSFoyerViewController::updateLocalAppearanceForRequester(
    const std::string& requester, std::shared_ptr<const SWAnimationSettings> settings,
    const std::function<std::vector<std::shared_ptr<KSFoyerComponent>>()>& actions,
    const std::function<void()>& completion) {
    // The local change and the update it causes run inside one animation, so the view changes that
    // the update adds alongside share its settings and the completion follows them.
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        std::move(settings),
        [this, requester, actions] {
            // Without actions the local appearance stays as it is, and the call just triggers an
            // update.
            if (actions) {
                auto local = _localAppearance->copy();
                // A requester replaces its whole contribution with each call. If it gave two
                // components before and now gives one, one remains; an empty list withdraws them
                // all. Null entries are skipped.
                local->removeAllComponentsWithIdentifier(requester);
                for (const auto& component : actions()) {
                    if (component) {
                        // Each component is stamped with the requester's identifier, whatever it
                        // had before, since the removal above finds it by that on the next call.
                        local->addComponent(component->identifier(requester));
                    }
                }
                _localAppearance = local;
            }
            // The new local appearance must be stored before this call, because the update merges
            // _localAppearance into the union.
            updateActiveAppearanceForReason(requester);
        },
        [completion](bool) {
            if (completion) {
                completion();
            }
        });
}

// MARK: - Applying the appearance

bool KSFoyerViewController::shouldShowLockStatusBarTime() const {
    const auto date = _activeComponent(KSFoyerComponentType::DateView);
    // False before the first update, when there is no date component yet.
    return date && date->isHidden();
}

void KSFoyerViewController::_updateDateTimeView() {
    const auto view = foyerView();
    const auto component = _activeComponent(KSFoyerComponentType::DateView);
    if (!view || !component) {
        return;
    }
    // One flag drives two things: the vibrant look here and the forced centring in the layout
    // block below.
    const bool vibrant = SWSettingFlagIsYes(component->flag());
    view->setDateViewIsVibrant(vibrant);
    const std::int64_t alignment = component->hasValueForProperty(KSFoyerComponentPropertyValue)
                                       ? component->value().integerValue()
                                       : KSFoyerNoPage;
    const Point offset = component->offset();
    const std::weak_ptr<KSFoyerView> weakView = view;
    // The layout may run later, at the end of an animation, so it copies its values and holds the
    // root view weakly.
    const auto layout = [weakView, vibrant, alignment, offset] {
        if (const auto root = weakView.lock()) {
            root->setForceDateViewCentered(vibrant);
            root->setDateViewPageAlignment(alignment);
            root->setDateViewOffset(offset);
        }
    };
    const auto date = _dateViewController ? _dateViewController->dateViewIfExists() : nullptr;
    if (component->isHidden()) {
        // A date that is being hidden keeps its place until the animation is over, so it doesn't
        // jump while it fades out.
        SWUIAnimationFactory::addAlongsideAnimationsCompletion({}, [layout](bool) { layout(); });
    } else if (date && SWFloatIsZero(date->contentAlpha())) {
        TKViewAnimation::performWithoutAnimation(layout);
    } else {
        layout();
    }
    if (_dateViewController) {
        // The subtitle is hidden only by a string that is present and empty. With no string at all
        // it stays visible.
        const bool subtitleVisible = !(component->string() && component->string()->empty());
        _dateViewController->setContentAlphaWithSubtitleVisible(component->alpha(), subtitleVisible);
        // A component view of any other class, or none, clears the custom subtitle view.
        _dateViewController->setCustomSubtitleView(std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(component->view())
                                                        ? component->view()
                                                        : nullptr);
    }
}

void KSFoyerViewController::_updatePageControl() {
    const auto view = foyerView();
    const auto component = _activeComponent(KSFoyerComponentType::PageControl);
    if (view && component) {
        view->pageControl()->setAlpha(component->alpha());
    }
}

void KSFoyerViewController::_updatePageContent() {
    const auto view = foyerView();
    const auto component = _activeComponent(KSFoyerComponentType::PageContent);
    if (view && component) {
        view->scrollView()->setAlpha(component->alpha());
        // Bouncing is switched off only by an explicit no; an unset flag leaves it on.
        view->scrollView()->setBounces(component->flag() != SWSettingFlagNo);
    }
}

void KSFoyerViewController::_updateBackground() {
    const auto view = foyerView();
    if (!view || !_activeAppearance) {
        return;
    }
    const KSFoyerBackgroundStyle style = _activeAppearance->backgroundStyle();
    // While pages move, every pass names the target style and then sets the progress. The first
    // pass after that completes the style transition, and later ones set the style directly.
    if (_isSourceTransitioning()) {
        view->beginTransitionToBackgroundStyle(style);
        view->updateBackgroundStyleTransitionProgress(
            _interactiveAnimationCalculator->valueForFunctionWithName("backgroundStyle"));
    } else if (view->isTransitioningBackgroundStyle()) {
        view->completeTransitionToBackgroundStyle(style);
    } else {
        view->setBackgroundStyle(style);
    }
    if (const auto& background = view->backgroundView()) {
        background->setBackgroundColor(_activeAppearance->backgroundColor());
    }
}

void KSFoyerViewController::_updateForegroundView() {
    const auto view = foyerView();
    if (!view || !_activeAppearance) {
        return;
    }
    // The stored offset is already interpolated and free of placeholders, so it can go to the view
    // as it is.
    view->setForegroundViewPositionOffset(unionOffset(*_activeAppearance, KSFoyerComponentType::SlideableContent));
}

void KSFoyerViewController::_updateLegibilitySettings() {
    const auto view = foyerView();
    if (!view || !_activeAppearance) {
        return;
    }
    view->setLegibilitySettings(_activeAppearance->legibilitySettings());
    if (_dateViewController) {
        _dateViewController->setLegibilitySettings(_activeAppearance->legibilitySettings());
    }
}

void KSFoyerViewController::_updateWallpaperEffectView() {
    const auto view = foyerView();
    if (!view) {
        return;
    }
    const auto component = _activeComponent(KSFoyerComponentType::Wallpaper);
    const auto wallpaper = KSShellServices::current().wallpaperController();
    if (!component || component->isHidden()) {
        // Suspending and resuming use the same reason string, so this call undoes the suspension
        // made below when the effect view was created. It also runs on passes where no effect view
        // exists.
        wallpaper->resumeWallpaperAnimationForReason(foyerIdentifier());
        view->setWallpaperEffectView(nullptr);
    } else if (!view->wallpaperEffectView()) {
        auto effect =
            KSFoyerWallpaperEffectView::withWallpaperVariant(kLockScreenWallpaperVariant, kEffectViewTransformOptions);
        effect->setStyle(KSWallpaperStyleNormal);
        effect->setForcesOpaque(true);
        effect->setFullscreen(true);
        effect->setBackgroundStyle(view->backgroundStyle());
        effect->setFrame(view->bounds());
        wallpaper->suspendWallpaperAnimationForReason(foyerIdentifier());
        view->setWallpaperEffectView(effect);
    }
}

void KSFoyerViewController::_updateTintingView() {
    const auto view = foyerView();
    if (!view) {
        return;
    }
    const auto component = _activeComponent(KSFoyerComponentType::Tinting);
    // A missing component hides the tint, and this check also guards the use of the component's
    // alpha below.
    const bool hidden = !component || component->isHidden();
    view->tintingView()->setHidden(hidden);
    if (!hidden) {
        view->tintingView()->setAlpha(component->alpha());
    }
}
