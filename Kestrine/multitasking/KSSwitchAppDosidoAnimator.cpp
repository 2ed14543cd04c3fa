#include "multitasking/KSSwitchAppDosidoAnimator.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKView.h"

void KSSwitchAppDosidoAnimator::_animateDosidoWithFactoryCompletion(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void(bool finished)> completion) {
    KSDosidoAnimator::_animateDosidoWithFactoryCompletion(factory, std::move(completion));
    const auto& settings = factory ? factory->settings() : nullptr;
    const auto recoil = TKKeyframeAnimation::animationWithKeyPath("transform");
    recoil->setFillMode(TKMediaTimingFillMode::Forwards);
    recoil->setDuration(settings ? settings->duration() : 0);
    recoil->setKeyTimes({0.0, 0.5, 1.0});
    recoil->setValues({Transform3D::makeScale(1, 1, 1), Transform3D::makeScale(kRecoilScale, kRecoilScale, 1),
                       Transform3D::makeScale(1, 1, 1)});
    recoil->setTimingFunction(TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameLinear));
    animationContainerView()->layer()->addAnimationForKey(recoil, kRecoilAnimationKey);
}
