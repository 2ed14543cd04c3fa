/*
 * Computes how the cover looks right now and pushes the result into the cover's views. Each update
 * merges the target page's appearance, a stored local appearance and those of the presentation
 * layers. It then blends that union with the previous appearance by the progress of the current
 * page transition and stores the outcome in `_active`. The `_update…` methods read only from
 * `_active` and the shared timing calculator, so both must be set before they run. Other code
 * changes the look by replacing components of `_local` under a requester's name, which triggers
 * the same update. When the offset or page content changes outside a transition, the page
 * controllers also get a begin call and a matching end call once the animations finish.
 */
#include "cover/KSFoyerAppearanceCompositor.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "cover/KSFoyerViewController.h"

#include "base/KSPagedScrollView.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerParticipantRecords.h"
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
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarOverrideData.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"

#include <cmath>

namespace {

// These names double as component identifiers, because a component added without one takes the
// identifier of its appearance. A requester passed to updateLocalAppearanceForRequester must not
// use one of them, or its update would remove the built-in components stored under that name.
constexpr const char* kDefaultIdentifier = "(default)";
constexpr const char* kActiveIdentifier = "(active)";
// The highest priority wins within a type, so the defaults at -100 give way to a component the
// presentation adds at -1. A hidden date view at -1 therefore beats the default visible one at
// -100.
constexpr std::int64_t kLocalPriority = -100;
constexpr const char* kPresentationIdentifier = "KSFoyerPresentation";
constexpr std::int64_t kActivePriority = 100;
constexpr std::int64_t kPresentationPriority = -1;
// Offsets that stand for the full height and the full width of the root view.
constexpr double kFullHeightOffset = 202020;
// Only the magnitude is compared, so the sign still gives the direction. In a root view 400 wide,
// -303030 becomes -400.
constexpr double kFullWidthOffset = 303030;
// The lock screen's wallpaper and how its blurred copy is laid out.
constexpr std::int64_t kLockScreenWallpaperVariant = 0;
constexpr std::uint64_t kEffectViewTransformOptions = 2;
// The tint fades in over the last part of a transition, to half opacity.
const SWInterval kUnitInterval{0, true, 1, true};
// Progress below 0.4 lies outside this range, so the fade is confined to the stretch from 0.4 to
// 1.
const SWInterval kTintingInterval{0.4, true, 1, true};
const SWInterval kTintingAlphaInterval{0, true, 0.5, true};

// Every type listed here gets exactly one component in the computed appearance. A type left out
// would have no active component, and the code that applies it would then do nothing or fall back
// to its default.
const std::vector<KSFoyerComponentType> kComponentTypes = {
    KSFoyerComponentType::DateView,         KSFoyerComponentType::StatusBar,
    KSFoyerComponentType::PageControl,      KSFoyerComponentType::PageContent,
    KSFoyerComponentType::SlideableContent, KSFoyerComponentType::Wallpaper,
    KSFoyerComponentType::Tinting};

// What a union says of one property of a type: the winning component's
// value; a missing component reads as not hidden, no offset, no flag.
bool unionHidden(const KSFoyerAppearance& appearance, KSFoyerComponentType type) {
    const auto component = appearance.componentForTypeProperty(type, KSFoyerComponentPropertyHidden);
    // Since a missing component reads as visible, a type that should start hidden needs an
    // explicit hidden component, as the wallpaper and tinting have in the local defaults.
    return component && component->isHidden();
}
Point unionOffset(const KSFoyerAppearance& appearance, KSFoyerComponentType type) {
    // The lookup considers only components that set an offset, so a high-priority component that
    // sets just the hidden property doesn't mask the offset of a lower one.
    const auto component = appearance.componentForTypeProperty(type, KSFoyerComponentPropertyOffset);
    return component ? component->offset() : Point{};
}
template <class T, class Read>
T unionProperty(const KSFoyerAppearance& appearance, KSFoyerComponentType type,
                KSFoyerComponentProperties property, Read read) {
    const auto component = appearance.componentForTypeProperty(type, property);
    // With no winner, an optional or pointer type comes back empty, which callers test before
    // copying the value.
    return component ? read(*component) : T{};
}

std::string componentsText(const std::vector<std::shared_ptr<KSFoyerComponent>>& components) {
    if (components.empty()) {
        return "(none)";
    }
    std::string text;
    for (const auto& component : components) {
        text += (text.empty() ? "" : ", ") + component->description();
    }
    // Braces appear only around two or more components, so one component reads as its plain
    // description.
    return components.size() == 1 ? text : "{" + text + "}";
}

// The components of `a` that `b` lacks.
std::vector<std::shared_ptr<KSFoyerComponent>> componentsMissingFrom(const KSFoyerAppearance& a,
                                                                     const KSFoyerAppearance& b) {
    std::vector<std::shared_ptr<KSFoyerComponent>> missing;
    const auto others = b.components();
    for (const auto& component : a.components()) {
        // The comparison covers the whole component, so one whose alpha alone changed counts as
        // missing in both directions and is logged as both added and removed.
        if (std::none_of(others.begin(), others.end(),
                         [&](const auto& other) { return component->isEqual(*other); })) {
            missing.push_back(component);
        }
    }
    return missing;
}

// Uses the library's float comparison, so tiny rounding differences from interpolation don't count
// as a move.
bool pointsEqual(const Point& a, const Point& b) {
    return SWFloatEqualToFloat(a.x, b.x) && SWFloatEqualToFloat(a.y, b.y);
}

} // namespace

// Registers the curves that later updates look up by name, so these strings must match those
// passed to the interpolation methods. Offsets have no curve here because they follow the raw
// fraction. The local appearance gives each type a lowest-ranking default, which keeps the union
// complete when no participant has an opinion.
KSFoyerAppearanceCompositor::KSFoyerAppearanceCompositor(KSFoyerViewController& foyer)
    : _foyer(foyer), _calculator(std::make_shared<KSSteppedAnimationTimingFunctionCalculator>()) {
    _calculator->addTimingFunctionWithName(
        TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseIn), "backgroundStyle");
    for (const char* name :
         {"dateViewAlpha", "statusBarAlpha", "pageControlAlpha", "pageContentAlpha", "legibilitySettings"}) {
        _calculator->addTimingFunctionWithName(
            TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameDefault), name);
    }
    auto local = KSFoyerAppearance::appearanceWithIdentifier(std::string(kDefaultIdentifier));
    local->setBackgroundStyle(KSFoyerBackgroundStyle::Default);
    local->addComponent(KSFoyerComponent::dateView()->priority(kLocalPriority)->hidden(false));
    local->addComponent(
        KSFoyerComponent::statusBar()->priority(kLocalPriority)->hidden(false)->value(Value(0)));
    local->addComponent(KSFoyerComponent::pageControl()->priority(kLocalPriority)->hidden(false));
    local->addComponent(KSFoyerComponent::pageContent()->priority(kLocalPriority)->hidden(false));
    local->addComponent(KSFoyerComponent::slideableContent()->priority(kLocalPriority)->hidden(false));
    // Wallpaper and tinting are the two types that are hidden by default. Without these two
    // components the union would read them as visible.
    local->addComponent(KSFoyerComponent::wallpaper()->priority(kLocalPriority)->hidden(true));
    local->addComponent(KSFoyerComponent::tinting()->priority(kLocalPriority)->hidden(true));
    _local = local;
}

// MARK: - Interpolation

double KSFoyerAppearanceCompositor::valueForTransitionIntervalTimingFunction(
    const SWInterval& interval, const std::optional<std::string>& timingFunction) const {
    // Outside a transition the end value applies at once, whatever fraction was stored last.
    if (!_foyer.isTransitioning()) {
        return interval.end;
    }
    // A named curve is evaluated at the percentage given to the calculator; without a name the
    // clamped linear fraction is used. From 10 to 30 at t = 0.25 the result is 10 + 0.25 * 20 =
    // 15.
    const double t = timingFunction ? _calculator->valueForFunctionWithName(*timingFunction) : _fraction;
    return interval.start + t * (interval.end - interval.start);
}

// Both axes use the linear fraction, so content moves in step with the transition's progress
// instead of easing.
Point KSFoyerAppearanceCompositor::offsetForTransitionFromOffsetToOffset(const Point& from,
                                                                         const Point& to) const {
    return Point{
        valueForTransitionIntervalTimingFunction(SWInterval{from.x, true, to.x, true}, std::nullopt),
        valueForTransitionIntervalTimingFunction(SWInterval{from.y, true, to.y, true}, std::nullopt)};
}

double KSFoyerAppearanceCompositor::alphaForTransitionFromHiddenToHidden(
    bool fromHidden, bool toHidden, const std::optional<std::string>& timingFunction) const {
    // Hidden counts as 0 and shown as 1. Going from hidden to shown at t = 0.25 gives 0.25, the
    // reverse gives 0.75, and equal ends give a constant.
    return valueForTransitionIntervalTimingFunction(
        SWInterval{fromHidden ? 0.0 : 1.0, true, toHidden ? 0.0 : 1.0, true}, timingFunction);
}

// The new settings are not taken from the argument; the update reads the foyer's current provider
// again, and uses them only if neither the modal nor the page supplies its own.
void KSFoyerAppearanceCompositor::foyerLegibilityProviderDidUpdate(
    const std::shared_ptr<KSFoyerLegibilityProvider>&) {
    updateActiveAppearanceForReason("legibilityProvider");
}

// MARK: - The update

void KSFoyerAppearanceCompositor::updateActiveAppearanceForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    const auto view = _foyer.foyerView();
    // Without a visible page there is no layout to compute against, so `_active` keeps its last
    // value.
    if (!view || view->scrollView()->visiblePageRange().length == 0) {
        return;
    }
    if (_foyer._preventAppearanceUpdatesForRotation) {
        KSLogFoyer().debug("%@ Ignoring appearance update for %@ because we are in a rotation.",
                           KSFLoggingMethodProem(&_foyer), reason);
        return;
    }
    KSLogFoyer().debug("%@ Beginning appearance update for %@... --------", KSFLoggingMethodProem(&_foyer),
                       reason);

    // The clamp comes before the cast because converting a negative double to an unsigned integer
    // is undefined. A start of -1 becomes 0, and the cast drops any fraction, so 1.6 becomes 1.
    const auto startIndex =
        static_cast<std::uint64_t>(std::max(0.0, _foyer._transitions.transitionContext().interval.start));
    const auto targetIndex =
        static_cast<std::uint64_t>(std::max(0.0, _foyer._transitions.transitionContext().interval.end));
    const auto startPage = _foyer.pages().pageViewControllerAtIndex(startIndex);
    const auto targetPage = _foyer.pages().pageViewControllerAtIndex(targetIndex);
    KS_ASSERT(startPage, "there is no page controller at starting index " + std::to_string(startIndex));
    KS_ASSERT(targetPage, "there is no page controller at target index " + std::to_string(targetIndex));
    // The union takes the target page only. What the start page contributed enters through the
    // previous appearance.
    const auto pageAppearance = KSFoyerAppearance::appearanceForProvider(targetPage.get());
    const auto pagePresentation = KSFoyerPresentation::presentationForProvider(targetPage.get());

    const auto& source = _foyer._transitions.sourceContext();
    const bool transitioning = source.has_value();
    // Without a source context the fraction is 1, meaning fully arrived. `f` stays unclamped for
    // the checks further down, while the interpolation uses the clamped `_fraction`.
    const double f = transitioning ? SWIntervalFractionForValue(source->interval, source->value) : 1;
    _fraction = std::clamp(f, 0.0, 1.0);
    // Must precede every named curve lookup in this update, including the one for the background
    // style made later while applying.
    _calculator->setPercentComplete(_fraction);

    // The presentation, while the view is in a window.
    const auto modalAppearance =
        KSFoyerAppearanceForParticipant(_foyer.layers().modalPresentationController().get());
    if (const auto window = view->window()) {
        auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(window);
        presentation->setIdentifier(std::string(kPresentationIdentifier));
        presentation->unionPresentation(
            KSFoyerPresentationForParticipant(_foyer.layers().modalPresentationController().get()).get());
        presentation->unionPresentation(pagePresentation.get());
        presentation->unionPresentation(_foyer.externalPresentation().get());
        // The local appearance is recomputed only when the regions changed. `_presentation` is
        // assigned first because the recomputation reads it, and all of this happens before
        // `_local` joins the union, so a newly covered date view is hidden in this same update.
        if (!_presentation || !presentation->isEqual(*_presentation)) {
            _presentation = presentation;
            _updateLocalAppearanceForPresentation();
            KSLogFoyer().debug("%@ New presentation: %@", KSFLoggingMethodProem(&_foyer), presentation);
        }
    }

    // The union, in a fixed order.
    auto unionAppearance = KSFoyerAppearance::appearanceWithIdentifier(std::string(kActiveIdentifier));
    // The order matters: the union keeps the first colour it meets, so the page's colour precedes
    // the local one, and among components of equal priority the first one met wins.
    unionAppearance->unionAppearance(pageAppearance.get());
    unionAppearance->unionAppearance(_local.get());
    if (_foyer._slideUpToAppController &&
        _foyer._slideUpToAppController->participantState() == KSFoyerParticipantState::Active) {
        unionAppearance->unionAppearance(
            KSFoyerAppearance::appearanceForProvider(_foyer._slideUpToAppController.get()).get());
    }
    unionAppearance->unionAppearance(modalAppearance.get());
    unionAppearance->unionAppearance(
        KSFoyerAppearanceForParticipant(_foyer.layers().bottomPresentationController().get()).get());
    const KSFoyerAppearance& U = *unionAppearance;
    // `_previous`, when set, supplies a fixed starting point. Starting from `_active`, which each
    // update overwrites, would compound the steps: moving from 0 to 100, f = 0.5 gives 50, and a
    // following f = 0.6 would give 50 + 0.6 * 50 = 80 instead of 60.
    const std::shared_ptr<const KSFoyerAppearance> previous = _previous ? _previous : _active;

    auto result = KSFoyerAppearance::appearanceWithIdentifier(std::string(kActiveIdentifier));
    // The union keeps the larger style, so a modal with a smaller one would lose to the page. Any
    // modal style other than Inherit is therefore taken directly, along with the modal's colour,
    // even if that colour is null.
    const bool modalDecides =
        modalAppearance && modalAppearance->backgroundStyle() != KSFoyerBackgroundStyle::Inherit;
    result->setBackgroundStyle(modalDecides ? modalAppearance->backgroundStyle() : U.backgroundStyle());
    result->setBackgroundColor(modalDecides ? modalAppearance->backgroundColor() : U.backgroundColor());

    // Legibility: interpolated for the appearance, switched at half way for the status bar.
    std::shared_ptr<const TKLegibilitySettings> target;
    // The first non-null settings win, in the order modal, page, provider. The union's own
    // legibility settings are not consulted, and the target stays null when none of the three has
    // any.
    for (const auto& candidate :
         {modalAppearance ? modalAppearance->legibilitySettings() : nullptr,
          pageAppearance ? pageAppearance->legibilitySettings() : nullptr,
          _foyer._legibilityProvider ? _foyer._legibilityProvider->currentLegibilitySettings() : nullptr}) {
        if (candidate) {
            target = candidate;
            break;
        }
    }
    const auto old = previous ? previous->legibilitySettings() : nullptr;
    std::shared_ptr<const TKLegibilitySettings> interpolated = target;
    std::shared_ptr<const TKLegibilitySettings> discrete = target;
    if (transitioning) {
        interpolated = KSFoyerInterpolateLegibilitySettings(
            old, target, _calculator->valueForFunctionWithName("legibilitySettings"));
        // At exactly 0.5 the target already applies, so f = 0.49 gives the old settings and f =
        // 0.5 the new ones.
        discrete = f < 0.5 ? old : target;
    }
    result->setLegibilitySettings(interpolated);

    // One component of each type.
    const auto previousComponent = [&](KSFoyerComponentType type) -> std::shared_ptr<KSFoyerComponent> {
        // Finds only components computed by an earlier update, since those carry the active
        // identifier. On the first update there are none, so every type starts as visible with a
        // zero offset.
        return previous ? previous->componentForTypeIdentifier(type, std::string(kActiveIdentifier))
                        : nullptr;
    };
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
    // True also whenever no transition runs, because f is then 1. The date view needs no page
    // alignment in that case.
    const bool sameEnds = startIndex == targetIndex || SWFloatEqualToFloat(f, 1);
    const double rootHeight = view->bounds().size.height;
    const double rootWidth = view->bounds().size.width;

    for (const KSFoyerComponentType type : kComponentTypes) {
        auto component = KSFoyerComponent::componentWithType(type)->priority(kActivePriority);
        // From here on `h` is the hidden state being moved to and `hp` the one being moved from.
        const bool h = unionHidden(U, type);
        const bool hp = previousHidden(type);
        switch (type) {
        case KSFoyerComponentType::DateView: {
            component->setOffset(
                offsetForTransitionFromOffsetToOffset(previousOffset(type), unionOffset(U, type)));
            // String, colour and view are copied only when the union holds one, so the new
            // component isn't given an empty value.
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
            // The value is left unset when no component supplies one, and _updateDateTimeView then
            // reads that as no page alignment.
            if (const auto winner = U.componentForTypeProperty(type, KSFoyerComponentPropertyValue)) {
                component->setValue(winner->value());
            }
            component->setFlag(flagOf(U, type));
            bool hidden = h;
            // The date view shows on just one of the two pages, so it is tied to that page: the
            // target if it was hidden before, otherwise the start.
            if (!sameEnds && hp != h) {
                const std::uint64_t index = hp ? targetIndex : startIndex;
                // Both indices become signed before the subtraction, because a page before the
                // main page must give a negative number. With the main page at 1, page 0 gives -1
                // and page 2 gives 1.
                component->setValue(Value(static_cast<std::int64_t>(index) -
                                          static_cast<std::int64_t>(_foyer.pages().indexOfMainPage())));
                // The two states differ in this branch, so this yields false and the view stays
                // visible during the transition. A departing date view then has alpha from 1 to 1
                // and remains opaque on its page, while an arriving one goes from 0 to 1.
                hidden = h && hp;
            }
            component->setHidden(hidden);
            component->setAlpha(
                alphaForTransitionFromHiddenToHidden(hp, hidden, std::string("dateViewAlpha")));
            break;
        }
        case KSFoyerComponentType::StatusBar: {
            if (const auto winner = U.componentForTypeProperty(type, KSFoyerComponentPropertyValue)) {
                component->setValue(winner->value());
            }
            component->setHidden(h);
            component->setAlpha(alphaForTransitionFromHiddenToHidden(hp, h, std::string("statusBarAlpha")));
            const bool eitherYes = SWSettingFlagIsYes(flagOf(U, type)) ||
                                   (previous && SWSettingFlagIsYes(flagOf(*previous, type)));
            // During a transition a Yes at either end holds for the whole way, and the union's own
            // flag takes over once the transition ends.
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
            component->setFlag(flagOf(U, type));
            component->setAlpha(alphaForTransitionFromHiddenToHidden(hp, h, std::string("pageContentAlpha")));
            break;
        case KSFoyerComponentType::SlideableContent: {
            Point offset = unionOffset(U, type);
            // The marker is replaced before interpolating. Otherwise, halfway from 0 the offset
            // would be about 101010 instead of half the root height. The sign is kept, so -202020
            // at a height of 800 becomes -800.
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
            // During a transition the wallpaper stays if either end shows it, and it goes only
            // when both hide it. Its alpha is 0 or 1, with no fade.
            component->setHidden(transitioning ? (hp && h) : h);
            component->setAlpha(component->isHidden() ? 0 : 1);
            break;
        case KSFoyerComponentType::Tinting:
            component->setHidden(transitioning ? (hp && h) : h);
            if (transitioning) {
                // Progress counts towards the end that shows the tint. At f = 0.75, a tint that
                // was hidden before uses 0.75 and grows, while one that was shown uses 0.25 and
                // shrinks.
                const double x = hp ? f : 1 - f;
                component->setAlpha(SWIntervalSubIntervalValueForValue(kUnitInterval, kTintingInterval,
                                                                       kTintingAlphaInterval, x));
            }
            break;
        default:
            break;
        }
        // The appearance stores a copy, so the component has to be complete by now. It has no
        // identifier of its own and takes the active one, which is what activeComponent searches
        // for.
        result->addComponent(component);
    }

    // Apply.
    result->setTransitional(transitioning);
    const std::shared_ptr<const KSFoyerAppearance> before = _active;
    // Stored even when the look is unchanged. The comparison then decides whether the event, the
    // page calls and the view updates follow.
    _active = result;
    if (before && before->isEqualToAppearance(*result)) {
        return;
    }
    KSLogFoyer().debug("%@ Appearance did change for reason [%@]...", KSFLoggingMethodProem(&_foyer), reason);
    if (before) {
        KSLogFoyer().debug("%@ Added: %@", KSFLoggingMethodProem(&_foyer),
                           componentsText(componentsMissingFrom(*result, *before)));
        KSLogFoyer().debug("%@ Removed: %@", KSFLoggingMethodProem(&_foyer),
                           componentsText(componentsMissingFrom(*before, *result)));
    }
    // Sent after `_active` is replaced and before the views change, so a handler that asks this
    // object for its state gets the new one.
    _foyer.handleEventType(KSFoyerEventType::AppearanceChanged);

    const bool animated = TKViewAnimation::isInAnimationBlock();
    // `previous` was captured before `_active` was replaced, so this still compares old with new.
    const auto previousSlideable = previousComponent(KSFoyerComponentType::SlideableContent);
    const Point newOffset = slideableContentOffset();
    const bool offsetChanged =
        !pointsEqual(previousSlideable ? previousSlideable->offset() : Point{}, newOffset);
    const bool newPageContentHidden = isPageContentHidden();
    const bool pageContentChanged = previousHidden(KSFoyerComponentType::PageContent) != newPageContentHidden;
    const bool modalTransitioning = _foyer.layers().modalPresentationController()->isTransitioning();
    if (!_foyer.isTransitioning() && (offsetChanged || pageContentChanged || modalTransitioning)) {
        // An offset of minus the root height puts the content fully above the view. At a height of
        // 800, -800 counts as invisible and -799 as visible. Presented modal content or hidden
        // page content also makes the pages invisible.
        const bool visible = newOffset.y > -rootHeight &&
                             !_foyer.layers().modalPresentationController()->isPresentingContent() &&
                             !newPageContentHidden;
        _foyer.pages().beginAppearanceTransitionForPageViewControllersToVisible(visible, animated);
    }

    const std::weak_ptr<KSFoyerViewController> weakFoyer = _foyer.sharedFromThis<KSFoyerViewController>();
    SWUIAnimationFactory::addAlongsideAnimationsCompletion(
        [this] {
            // The background goes before the wallpaper effect, because a newly made effect view
            // copies the background style from the foyer view.
            _updateDateTimeView();
            _foyer._statusBar->update();
            _updatePageControl();
            _updatePageContent();
            _updateBackground();
            _updateForegroundView();
            _updateLegibilitySettings();
            _updateWallpaperEffectView();
            _updateTintingView();
        },
        [this, weakFoyer, pageContentChanged, offsetChanged, modalTransitioning, newPageContentHidden,
         newOffset](bool) {
            const auto self = weakFoyer.lock();
            // The animation may finish after the foyer is gone, inactive or in a new transition,
            // and the page controllers are then left alone.
            if (!self || !self->isActiveParticipant() || self->isTransitioning()) {
                return;
            }
            // A change counts as settled only if the state this update set still holds. If a later
            // update hid the content again, this completion does not end the transition on that
            // ground.
            const bool pcSettled = pageContentChanged && newPageContentHidden == isPageContentHidden();
            const bool slideSettled = offsetChanged && pointsEqual(newOffset, slideableContentOffset());
            const auto view = self->foyerView();
            // A settled change is enough by itself. A modal transition alone ends the page
            // transition only if the modal no longer presents content.
            if ((pcSettled || slideSettled || modalTransitioning) &&
                (pcSettled || slideSettled ||
                 !self->layers().modalPresentationController()->isPresentingContent())) {
                const double height = view ? view->bounds().size.height : 0;
                // Visibility is worked out again from the current state, so it can differ from the
                // value given at the beginning.
                self->pages().endAppearanceTransitionForPageViewControllersToVisible(
                    !isPageContentHidden() && slideableContentOffset().y > -height);
            }
        });
}

std::shared_ptr<KSFoyerComponent>
KSFoyerAppearanceCompositor::activeComponent(KSFoyerComponentType type) const {
    // Returns nullptr before the first completed update, which the two readers below treat as
    // visible content at offset zero.
    return _active ? _active->componentForTypeIdentifier(type, std::string(kActiveIdentifier)) : nullptr;
}

bool KSFoyerAppearanceCompositor::isPageContentHidden() const {
    const auto component = activeComponent(KSFoyerComponentType::PageContent);
    return component && component->isHidden();
}

Point KSFoyerAppearanceCompositor::slideableContentOffset() const {
    const auto component = activeComponent(KSFoyerComponentType::SlideableContent);
    return component ? component->offset() : Point{};
}

void KSFoyerAppearanceCompositor::_updateLocalAppearanceForPresentation() {
    const auto view = _foyer.foyerView();
    if (!view || !_presentation) {
        return;
    }
    // Edits a copy and assigns it at the end, so the stored appearance changes in one step.
    auto local = _local->copy();
    const auto dateComponent = local->componentForTypeIdentifier(KSFoyerComponentType::DateView,
                                                                 std::string(kPresentationIdentifier));
    const auto pageControlComponent = local->componentForTypeIdentifier(KSFoyerComponentType::PageControl,
                                                                        std::string(kPresentationIdentifier));
    // In a page transition the target page's offset is used, not the scroll position on the way.
    // With the scroll at 1.4 heading for page 2, coverage is tested at 2, so the result doesn't
    // flip midway.
    const double offset = _foyer._transitions.isSourceTransitioning()
                              ? _foyer._transitions.sourceContext()->interval.end
                              : view->scrollView()->pageRelativeScrollOffset();
    const auto dateRegion = KSFoyerRegion::regionForCoordinateSpaceWithExtent(
        view, view->dateViewPresentationExtentForPageRelativeScrollOffset(offset));
    // Regions with the overlay role may lie over the date without hiding it.
    const auto covering = _presentation->firstRegionIntersectingCoordinateSpaceExcludingRegionsWithRole(
        dateRegion, KSFoyerRegionRole::Overlay);
    // Acts only when coverage changes. The added component at -1 outranks the default, and
    // removing it lets the default's visible state win again. When the two already agree nothing
    // is touched.
    if (!dateComponent && covering) {
        local->addComponent(KSFoyerComponent::dateView()
                                ->identifier(std::string(kPresentationIdentifier))
                                ->priority(kPresentationPriority)
                                ->hidden(true));
    } else if (dateComponent && !covering) {
        local->removeComponent(dateComponent);
    }
    // Unlike the date test, this one excludes no role, so an overlay region can hide the page
    // control.
    const bool coversDots = _presentation->intersectsCoordinateSpace(view->pageControl());
    if (coversDots && !pageControlComponent) {
        local->addComponent(KSFoyerComponent::pageControl()
                                ->identifier(std::string(kPresentationIdentifier))
                                ->priority(kPresentationPriority)
                                ->hidden(true));
    } else if (!coversDots && pageControlComponent) {
        local->removeComponent(pageControlComponent);
    }
    _local = local;
}

void KSFoyerAppearanceCompositor::updateLocalAppearanceForRequester(
    const std::string& requester, std::shared_ptr<const SWAnimationSettings> settings,
    const std::function<std::vector<std::shared_ptr<KSFoyerComponent>>()>& actions,
    const std::function<void()>& completion) {
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        std::move(settings),
        [this, requester, actions] {
            // Each call replaces the requester's whole set: returning an empty list withdraws
            // everything it had, and null entries are skipped. Without actions the local
            // appearance stays as it is, but the update still runs.
            if (actions) {
                auto local = _local->copy();
                local->removeAllComponentsWithIdentifier(requester);
                for (const auto& component : actions()) {
                    if (component) {
                        // Every component is marked with the requester's name, because the next
                        // call finds the old ones by that identifier.
                        local->addComponent(component->identifier(requester));
                    }
                }
                _local = local;
            }
            // Runs inside the animation's actions, so the view changes made by the update take on
            // the given settings.
            updateActiveAppearanceForReason(requester);
        },
        [completion](bool) {
            if (completion) {
                completion();
            }
        });
}

// MARK: - Applying the appearance

void KSFoyerAppearanceCompositor::_updateDateTimeView() {
    const auto view = _foyer.foyerView();
    const auto component = activeComponent(KSFoyerComponentType::DateView);
    if (!view || !component) {
        return;
    }
    const bool vibrant = SWSettingFlagIsYes(component->flag());
    view->setDateViewIsVibrant(vibrant);
    // No value means no alignment to a page. A value of 0 is different: it stands for the main
    // page, since the value is an offset from that page's index.
    const std::int64_t alignment = component->hasValueForProperty(KSFoyerComponentPropertyValue)
                                       ? component->value().integerValue()
                                       : KSFoyerNoPage;
    const Point offset = component->offset();
    const std::weak_ptr<KSFoyerView> weakView = view;
    // The values are captured by copy and the view weakly, because the closure may run after the
    // animation, when the view may be gone.
    const auto layout = [weakView, vibrant, alignment, offset] {
        if (const auto root = weakView.lock()) {
            root->setForceDateViewCentered(vibrant);
            root->setDateViewPageAlignment(alignment);
            root->setDateViewOffset(offset);
        }
    };
    const auto date = _foyer._dateViewController ? _foyer._dateViewController->dateViewIfExists() : nullptr;
    // The time of the layout depends on what can be seen. A view being hidden keeps its place
    // until the animations end, so it doesn't jump while fading. One that is still fully
    // transparent is placed without animation, so it appears in position. A visible one moves
    // along with the current animation.
    if (component->isHidden()) {
        SWUIAnimationFactory::addAlongsideAnimationsCompletion({}, [layout](bool) { layout(); });
    } else if (date && SWFloatIsZero(date->contentAlpha())) {
        TKViewAnimation::performWithoutAnimation(layout);
    } else {
        layout();
    }
    if (_foyer._dateViewController) {
        // Only a string that is present and empty hides the subtitle; an absent string leaves it
        // visible.
        const bool subtitleVisible = !(component->string() && component->string()->empty());
        _foyer._dateViewController->setContentAlphaWithSubtitleVisible(component->alpha(), subtitleVisible);
        // A view of any other type, or none, clears the custom subtitle, so an earlier one doesn't
        // linger.
        _foyer._dateViewController->setCustomSubtitleView(
            std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(component->view()) ? component->view()
                                                                                        : nullptr);
    }
}

void KSFoyerAppearanceCompositor::_updatePageControl() {
    const auto view = _foyer.foyerView();
    const auto component = activeComponent(KSFoyerComponentType::PageControl);
    if (view && component) {
        view->pageControl()->setAlpha(component->alpha());
    }
}

void KSFoyerAppearanceCompositor::_updatePageContent() {
    const auto view = _foyer.foyerView();
    const auto component = activeComponent(KSFoyerComponentType::PageContent);
    if (view && component) {
        view->scrollView()->setAlpha(component->alpha());
        // Only an explicit No turns bouncing off; a flag that isn't set leaves it on.
        view->scrollView()->setBounces(component->flag() != SWSettingFlagNo);
    }
}

void KSFoyerAppearanceCompositor::_updateBackground() {
    const auto view = _foyer.foyerView();
    if (!view || !_active) {
        return;
    }
    const KSFoyerBackgroundStyle style = _active->backgroundStyle();
    // While pages move, each update passes the target style and the eased progress. The first
    // update after that completes a style transition still in progress, and otherwise the style is
    // set directly.
    if (_foyer._transitions.isSourceTransitioning()) {
        view->beginTransitionToBackgroundStyle(style);
        view->updateBackgroundStyleTransitionProgress(
            _calculator->valueForFunctionWithName("backgroundStyle"));
    } else if (view->isTransitioningBackgroundStyle()) {
        view->completeTransitionToBackgroundStyle(style);
    } else {
        view->setBackgroundStyle(style);
    }
    if (const auto& background = view->backgroundView()) {
        background->setBackgroundColor(_active->backgroundColor());
    }
}

void KSFoyerAppearanceCompositor::_updateForegroundView() {
    const auto view = _foyer.foyerView();
    if (!view || !_active) {
        return;
    }
    // The active appearance holds a single slideable component, so this reads the offset already
    // interpolated and converted to real sizes.
    view->setForegroundViewPositionOffset(unionOffset(*_active, KSFoyerComponentType::SlideableContent));
}

void KSFoyerAppearanceCompositor::_updateLegibilitySettings() {
    const auto view = _foyer.foyerView();
    if (!view || !_active) {
        return;
    }
    view->setLegibilitySettings(_active->legibilitySettings());
    if (_foyer._dateViewController) {
        // The date view has its own controller, so it gets the same interpolated settings
        // separately. The status bar component carries the ones that switch at half way instead.
        _foyer._dateViewController->setLegibilitySettings(_active->legibilitySettings());
    }
}

void KSFoyerAppearanceCompositor::_updateWallpaperEffectView() {
    const auto view = _foyer.foyerView();
    if (!view) {
        return;
    }
    const auto component = activeComponent(KSFoyerComponentType::Wallpaper);
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    if (!component || component->isHidden()) {
        // Suspending and resuming use the same foyer identifier as the reason, so the two calls
        // pair up. Resuming also happens when no effect view was ever shown.
        wallpaper->resumeWallpaperAnimationForReason(_foyer.foyerIdentifier());
        view->setWallpaperEffectView(nullptr);
    } else if (!view->wallpaperEffectView()) {
        auto effect = KSFoyerWallpaperEffectView::withWallpaperVariant(kLockScreenWallpaperVariant,
                                                                       kEffectViewTransformOptions);
        effect->setStyle(KSWallpaperStyleNormal);
        effect->setForcesOpaque(true);
        effect->setFullscreen(true);
        effect->setBackgroundStyle(view->backgroundStyle());
        effect->setFrame(view->bounds());
        wallpaper->suspendWallpaperAnimationForReason(_foyer.foyerIdentifier());
        view->setWallpaperEffectView(effect);
    }
}

void KSFoyerAppearanceCompositor::_updateTintingView() {
    const auto view = _foyer.foyerView();
    if (!view) {
        return;
    }
    const auto component = activeComponent(KSFoyerComponentType::Tinting);
    const bool hidden = !component || component->isHidden();
    view->tintingView()->setHidden(hidden);
    // The alpha is left alone while hidden, since it has no visible effect then.
    if (!hidden) {
        view->tintingView()->setAlpha(component->alpha());
    }
}
