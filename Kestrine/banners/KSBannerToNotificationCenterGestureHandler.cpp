/*
 * Turns one drag into a displacement that drives both the banner and the notification centre.
 * Began resets the state of the drag and asks whether the centre may be pulled; the update step
 * then starts the centre's presentation at the first positive displacement and feeds it
 * afterwards. Release picks a target and runs an animation whose values go through the same update
 * step, so settling acts like a continued drag. The last step dismisses the banner where needed,
 * clears the busy reason and lets the centre's updates through again.
 */
#include "banners/KSBannerToNotificationCenterGestureHandler.h"

#include "banners/KSBannerContextView.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterViewController.h"

#include "graphics/AffineTransform.h"
#include "graphics/TKColor.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKGestureRecognizer.h"

#include <algorithm>
#include <array>

namespace {

// The banner elements that take the notification centre's colours as the
// centre covers the banner: the grabber and the relevance date.
constexpr std::array<std::int64_t, 2> kBlendedElements = {0, 1};

std::shared_ptr<KSNotificationCenterViewController> centreViewController() {
    return KSShellServices::current().notifications().notificationCenterController()->viewController();
}

} // namespace

bool KSBannerToNotificationCenterGestureHandler::handleGestureTypeStateLocationDisplacementVelocity(
    std::int64_t type, std::int64_t state, const Point&, double displacement, double velocity) {
    switch (static_cast<TKGestureRecognizerState>(state)) {
    case TKGestureRecognizerState::Began: {
        const auto view = bannerView();
        // Permission is asked once and holds for the whole drag; a gesture that is not a pan never
        // pulls the centre down.
        _canPullDown = type == kGestureTypePan && KSShellServices::current()
                                                      .banners().bulletinWindowController()
                                                      ->allowsShowNotificationsSystemGestureFromBanner();
        _didPreparePullDown = false;
        _rootSize = {};
        _pullDownSize = {};
        _pullDownTargetRect = {};
        if (_canPullDown) {
            // The layout is prepared before the sizes are read, since the content height read
            // below later becomes the settling target for showing the centre.
            KSShellServices::current()
                .notifications().notificationCenterController()
                ->prepareLayoutForPresentationFromBanner();
            const auto centre = centreViewController();
            centre->setSuppressesNotificationUpdates(true);
            _rootSize = centre->view()->bounds().size;
            _pullDownSize = centre->contentFrame().size;
            const auto context = view ? view->bannerContext() : nullptr;
            const auto item = context ? context->item() : nullptr;
            _pullDownTargetRect = centre->revealRectForBulletin(
                std::dynamic_pointer_cast<TDBulletin>(item ? item->pullDownNotification() : nullptr));
        }
        // The rectangle is still the reset one when pulling is not allowed, so the flag covers
        // that case as well as a bulletin for which the centre gives an empty rectangle.
        _shouldObscure = _pullDownTargetRect.isEmpty();
        _bannerHeight = view ? view->frame().height() : 0;
        _bannerHidden = false;
        KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(true, kBusyReason);
        _updateWithDisplacementVelocity(displacement, velocity);
        return false;
    }
    case TKGestureRecognizerState::Changed:
        _updateWithDisplacementVelocity(displacement, velocity);
        return false;
    case TKGestureRecognizerState::Ended:
        _settleWithDisplacementVelocityCancelled(displacement, velocity, false);
        return true;
    case TKGestureRecognizerState::Cancelled:
        _settleWithDisplacementVelocityCancelled(displacement, 0, true);
        return true;
    default:
        return false;
    }
}

void KSBannerToNotificationCenterGestureHandler::_updateWithDisplacementVelocity(double displacement,
                                                                                 double velocity) {
    const auto centreController = KSShellServices::current().notifications().notificationCenterController();
    // The presentation may begin well after Began if the finger first moves up. Once begun it is
    // not begun again, and later updates reach the centre even when the displacement falls back to
    // 0 or below.
    if (_canPullDown && displacement > 0 && !_didPreparePullDown) {
        centreController->beginPresentationWithTouchLocationPresentationBegunHandler({0, displacement},
                                                                                     nullptr);
        _didPreparePullDown = true;
    } else if (_didPreparePullDown) {
        centreController->updateTransitionWithTouchLocationVelocity({0, displacement}, {0, velocity});
    }
    const auto view = bannerView();
    if (!view) {
        return;
    }
    if (!_didPreparePullDown) {
        // Without a presentation the banner follows upward movement only: a displacement of -20
        // shifts it up by 20, while 30 leaves it in place.
        view->setTransform(AffineTransform::makeTranslation(0, std::min(displacement, 0.0)));
        return;
    }
    // Nothing in this drag shows a hidden banner again, so the work below stops while the centre,
    // updated above, keeps following.
    if (_bannerHidden) {
        return;
    }
    view->setTransform(AffineTransform::makeTranslation(0, std::min(displacement, 0.0)));
    const auto centre = centreViewController();
    // The test is strict: at exactly the banner's height the weight below is 1 and the banner is
    // still visible. Past it the centre's own background takes over.
    if (displacement > _bannerHeight) {
        centre->setShowsBackground(true);
        _bannerHidden = true;
        view->setHidden(true);
        if (const auto backdrop = view->backdrop()) {
            backdrop->transitionComplete();
            backdrop->removeFromSuperview();
        }
        return;
    }
    centre->setShowsBackground(false);
    // The weight stays between 0 and 1 because larger displacements returned above. With a height
    // of 80, a displacement of 20 gives 0.25 and one of -10 gives 0. The height check avoids a
    // division by zero.
    const double weight = _bannerHeight > 0 ? std::max(displacement, 0.0) / _bannerHeight : 0;
    if (const auto backdrop = view->backdrop()) {
        backdrop->transitionIncrementallyToSettingsWeighting(
            TKBackdropViewSettings::settingsForPrivateStyle(kBannerBackdropStyle), weight);
    }
    for (const std::int64_t element : kBlendedElements) {
        if (!view->colorForElement(element)) {
            continue;
        }
        // Blending starts from the default colour, not the current one, which earlier updates have
        // already changed; otherwise the weights would compound.
        const auto from = view->defaultColorForElement(element);
        const auto to = centre->colorForElement(element);
        // Only white and alpha are interpolated, so both ends must be grayscale. At weight 0.25, a
        // white going from 1 to 0.6 becomes 0.9.
        if (!from || !to || !from->isGrayscale() || !to->isGrayscale()) {
            continue;
        }
        view->setColorForElement(
            TKColor::withWhiteAlpha(from->white() + (to->white() - from->white()) * weight,
                                    from->alpha() + (to->alpha() - from->alpha()) * weight),
            element);
    }
}

void KSBannerToNotificationCenterGestureHandler::_settleWithDisplacementVelocityCancelled(double displacement,
                                                                                          double velocity,
                                                                                          bool cancelled) {
    bool show;
    double target;
    // Without a presentation the banner returns to 0 on a downward velocity or past its height,
    // and otherwise leaves upward. With a height of 80, a release at -30 with velocity 0 gives the
    // target -80.
    if (!_didPreparePullDown) {
        show = displacement > _bannerHeight || velocity > 0;
        target = show ? 0 : -_bannerHeight;
        if (displacement > _bannerHeight) {
            velocity = 0;
        }
    } else {
        // With a banner height of 80, a release at 100 with velocity 50 shows the centre, while
        // velocity 0 sends it back. Going back ends at 0 if the banner is already hidden;
        // otherwise it runs on to minus the height, so the visible banner slides off too.
        show = !cancelled && velocity > 0 && displacement > _bannerHeight;
        target = show ? _pullDownSize.height : (_bannerHidden ? 0 : -_bannerHeight);
    }
    _animation = KSNotificationCenterController::
        newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(show, target, displacement,
                                                                               velocity, !show);
    // The handler owns the animation, so its callbacks hold the handler weakly to avoid a
    // reference cycle.
    const std::weak_ptr<KSBannerToNotificationCenterGestureHandler> weakSelf =
        sharedFromThis<KSBannerToNotificationCenterGestureHandler>();
    _animation->runWithValueApplierCompletion(
        [weakSelf](double value) {
            if (const auto self = weakSelf.lock()) {
                self->_updateWithDisplacementVelocity(value, 0);
            }
        },
        [weakSelf, show](bool) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->_animation = nullptr;
            if (!self->_didPreparePullDown) {
                self->_finishShowing(show);
                return;
            }
            const auto centreController = KSShellServices::current().notifications().notificationCenterController();
            // The animation may have ended at minus the banner's height, so the centre is put back
            // at 0 before its transition ends.
            if (!show) {
                centreController->updateTransitionWithTouchLocationVelocity({0, 0}, {0, 0});
            }
            centreController->endTransitionWithVelocityWasCancelledCompletion(
                show ? Point{0, 1} : Point{0, 0}, false, [weakSelf, show](bool) {
                    if (const auto self = weakSelf.lock()) {
                        self->_finishShowing(show);
                    }
                });
        });
}

void KSBannerToNotificationCenterGestureHandler::_finishShowing(bool show) {
    // Only a banner that settled back without a presentation stays up. The dismissal is forced
    // because the busy reason set at Began is still in place here and is cleared further down.
    if (!show || _didPreparePullDown) {
        if (const auto controller = bannerController()) {
            controller->dismissBannerWithAnimationReasonForceEvenIfBusy(false, show ? 5 : 1, true);
        }
    }
    const auto centre = centreViewController();
    centre->setShowsBackground(true);
    if (const auto backdrop = centre->backdropView()) {
        backdrop->transitionIncrementallyToSettingsWeighting(
            TKBackdropViewSettings::settingsForPrivateStyle(kBannerBackdropStyle), 1);
        backdrop->transitionComplete();
    }
    centre->setContentViewAlpha(1);
    centre->setClippingInsets({});
    KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(false, kBusyReason);
    centre->setSuppressesNotificationUpdates(false);
}
