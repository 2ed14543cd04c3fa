#include "multitasking/KSZPositionDosidoAnimator.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"

void KSZPositionDosidoAnimator::_prepareDosido() {
    _rotateViewIfNecessaryInverted(*animationContainerView(), false);
    for (const auto& view : {fromView(), toView()}) {
        if (view) {
            _rotateViewIfNecessaryInverted(*view, true);
        }
    }
    KSDosidoAnimator::_prepareDosido();
    Transform3D perspective = Transform3D::identity();
    perspective.m34 = kPerspective;
    animationContainerView()->layer()->setSublayerTransform(perspective);
}

void KSZPositionDosidoAnimator::_animateDosidoWithFactoryCompletion(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void(bool finished)> completion) {
    KSDosidoAnimator::_animateDosidoWithFactoryCompletion(factory, std::move(completion));
    const auto& settings = factory ? factory->settings() : nullptr;
    _addZPositionInOutAnimationWithDuration(settings ? settings->duration() : 0);
}

void KSZPositionDosidoAnimator::_cleanupDosido() {
    animationContainerView()->layer()->setSublayerTransform(Transform3D::identity());
    _transformedContentView()->layer()->removeAllAnimations();
    KSDosidoAnimator::_cleanupDosido();
}
