// The turn of the main display's element views when the layout's interface
// orientation changes and the primary element stays.
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"

#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewControllerAnimator.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneLayoutLog.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDebugCenterSize = 10;
constexpr double kDebugRegionAlpha = 0.35;
constexpr TimeInterval kDebugCenterLifetime = 2;

// The rectangle `rect` (in `from`'s coordinates) of a view turned by `turn`
// about its centre, seen in the coordinates of a view of `toSize` centred on
// the same point and not turned.
Rect turnedRect(const Rect& rect, const Size& fromSize, const Size& toSize, const AffineTransform& turn) {
    const std::array<Point, 4> corners{Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()},
                                       Point{rect.minX(), rect.maxY()}, Point{rect.maxX(), rect.maxY()}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Point& corner : corners) {
        const Point turned =
            turn.applyToPoint(Point{corner.x - fromSize.width / 2, corner.y - fromSize.height / 2});
        const Point placed{std::round(turned.x + toSize.width / 2), std::round(turned.y + toSize.height / 2)};
        minX = std::min(minX, placed.x);
        minY = std::min(minY, placed.y);
        maxX = std::max(maxX, placed.x);
        maxY = std::max(maxY, placed.y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

double KSMainDisplaySceneLayoutViewController::_rotationAngleFromInterfaceOrientationToInterfaceOrientation(
    TKInterfaceOrientation from, TKInterfaceOrientation to) {
    return TKInterfaceOrientationAngle(from) - TKInterfaceOrientationAngle(to);
}

void KSMainDisplaySceneLayoutViewController::_rotateAppViewsWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    if (!_isCurrentlyRotating()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyRotating]");
    }
    const std::shared_ptr<KSLayoutState> from = _transitioningFromLayoutState();
    const std::shared_ptr<KSLayoutState> to = _transitioningToLayoutState();
    const TKInterfaceOrientation source = from->interfaceOrientation();
    const TKInterfaceOrientation target = to->interfaceOrientation();
    const double angle = _rotationAngleFromInterfaceOrientationToInterfaceOrientation(source, target);
    WKLogSceneLayout().debug("rotating from %@ to %@, angle will be %f", TKInterfaceOrientationName(source),
                             TKInterfaceOrientationName(target), angle);
    const bool quarterTurn = SWFloatEqualToFloat(std::abs(angle), std::numbers::pi / 2) ||
                             SWFloatEqualToFloat(std::abs(angle), 3 * std::numbers::pi / 2);
    const bool halfTurn = SWFloatEqualToFloat(std::abs(angle), std::numbers::pi);

    // The participants, in the order they go into the rotation view.
    struct Participant {
        std::shared_ptr<KSLayoutElementViewController> controller;
        std::shared_ptr<KSLayoutElementContainerView> view;
        Rect start;
        Rect end;
        const char* name;
    };
    std::vector<Participant> participants;
    for (const auto& [role, name] : {std::pair{KSLayoutRole::Primary, "primary"}, std::pair{KSLayoutRole::Side, "side"},
                                     std::pair{KSLayoutRole::Breadcrumb, "breadcrumb"}}) {
        auto controller = layoutElementControllerForLayoutRole(role);
        if (!controller || !controller->layoutElement()) {
            continue;
        }
        const std::string identifier = controller->layoutElement()->identifier().value_or(std::string());
        const Rect end = referenceFrameForIdentifierInLayoutState(identifier, to);
        participants.push_back({controller, controller->containerView(),
                                referenceFrameForIdentifierInLayoutState(identifier, from), end, name});
    }

    const std::shared_ptr<TKView> container = sceneContainerView();
    const Rect containerFrame = container->frame();
    const Size rotationSize = quarterTurn ? Size{containerFrame.height(), containerFrame.width()} : containerFrame.size;
    auto rotationView = std::make_shared<TKView>(Rect{containerFrame.origin, rotationSize});
    container->addSubview(rotationView);
    for (const Participant& participant : participants) {
        rotationView->addSubview(participant.view);
    }

    // Where the views start: where they are seen now, in the turned rotation view.
    for (Participant& participant : participants) {
        if (quarterTurn) {
            participant.start = turnedRect(participant.start, containerFrame.size, rotationSize,
                                           AffineTransform::makeRotation(-angle));
        } else if (halfTurn) {
            participant.start = participant.end;
        }
    }
    if (!quarterTurn && !halfTurn) {
        WKLogSceneLayout().debug("We don't know how to handle this rotation case. Could be a 360 or something.");
    }

    const auto trellis = KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings();
    const Rect containerBounds = container->bounds();
    std::shared_ptr<TKLayer> debugCenter;
    if (trellis->debugRotationCenter()) {
        debugCenter = std::make_shared<TKLayer>();
        debugCenter->setFrame(Rect::make(containerBounds.midX() - kDebugCenterSize / 2,
                                         containerBounds.midY() - kDebugCenterSize / 2, kDebugCenterSize,
                                         kDebugCenterSize));
        debugCenter->setCornerRadius(kDebugCenterSize / 2);
        debugCenter->setBackgroundColor(std::make_shared<TKColor>(1, 0, 1, 1));
        container->layer()->addSublayer(debugCenter);
    }
    std::vector<std::shared_ptr<TKView>> debugRegions;
    const bool colorRegions = trellis->debugColorRotationRegions();
    if (colorRegions) {
        const std::array<std::shared_ptr<const TKColor>, 3> colors{
            std::make_shared<TKColor>(1, 0.5, 0, kDebugRegionAlpha), std::make_shared<TKColor>(0, 1, 0, kDebugRegionAlpha),
            std::make_shared<TKColor>(0.5, 0, 0.5, kDebugRegionAlpha)};
        for (std::size_t index = 0; index < participants.size(); ++index) {
            auto region = std::make_shared<TKView>(participants[index].start);
            region->setBackgroundColor(colors[index]);
            rotationView->addSubview(region);
            debugRegions.push_back(std::move(region));
        }
        container->setBackgroundColor(std::make_shared<TKColor>(0.502, 0.502, 0, 1));
        rotationView->setBackgroundColor(std::make_shared<TKColor>(0, 0, 1, 1));
    }
    const bool clip = trellis->clipRotationRegions();
    if (clip) {
        for (const Participant& participant : participants) {
            participant.view->setClipsToBounds(true);
        }
    }
    const double zoom = trellis->zoomOutRotationFactor();
    const Transform3D savedSublayerTransform = container->layer()->sublayerTransform();
    const bool zooms = !SWFloatEqualToFloat(zoom, 1) && zoom > 0;
    if (zooms) {
        container->layer()->setSublayerTransform(savedSublayerTransform.concat(Transform3D::makeScale(1 / zoom, 1 / zoom, 1)));
    }

    for (const Participant& participant : participants) {
        participant.view->setFrame(participant.start);
        participant.view->layoutIfNeeded();
    }
    rotationView->setTransform(AffineTransform::makeRotation(angle));
    rotationView->setCenter(Point{containerBounds.midX(), containerBounds.midY()});
    for (const Participant& participant : participants) {
        WKLogSceneLayout().debug(std::string(participant.name) + " frame: %@-> %@", participant.start.description(),
                                 participant.end.description());
    }

    auto animator = std::make_shared<KSSceneLayoutViewControllerAnimator>();
    auto transitionContext = std::make_shared<KSSceneLayoutViewControllerTransitionContext>();
    transitionContext->setAnimator(animator);
    transitionContext->setContainerView(container);
    for (const Participant& participant : participants) {
        const Size size = TKSizeForInterfaceOrientation(participant.end.size, target);
        participant.controller->viewWillTransitionToSizeWithTransitionCoordinator(
            size, transitionContext->transitionCoordinator());
    }

    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [&] {
            rotationView->setTransform(AffineTransform::identity());
            rotationView->setFrame(containerFrame);
            for (const Participant& participant : participants) {
                participant.view->setFrame(participant.end);
                participant.view->setNeedsLayout();
                participant.view->layoutIfNeeded();
            }
            for (std::size_t index = 0; index < debugRegions.size(); ++index) {
                debugRegions[index]->setFrame(participants[index].end);
            }
            animator->animateTransition(transitionContext);
        },
        [participants, container, rotationView, debugCenter, colorRegions, clip, zooms, savedSublayerTransform,
         transitionContext, completion = std::move(completion)](bool finished) {
            for (const Participant& participant : participants) {
                container->addSubview(participant.view);
            }
            rotationView->removeFromSuperview();
            if (completion) {
                completion(finished);
            }
            if (debugCenter) {
                DispatchQueue::main()->after(kDebugCenterLifetime, [debugCenter] { debugCenter->removeFromSuperlayer(); });
            }
            if (colorRegions) {
                container->setBackgroundColor(nullptr);
            }
            if (clip) {
                for (const Participant& participant : participants) {
                    participant.view->setClipsToBounds(false);
                }
            }
            if (zooms) {
                container->layer()->setSublayerTransform(savedSublayerTransform);
            }
            transitionContext->completeTransition(finished);
        });
}
