#pragma once

#include <functional>
#include <memory>

class CCUIControlCenterSystemAgent;
class CCUIControlCenterViewController;
class TKBackdropView;
class TKGestureRecognizer;

// What the panel asks of the host that presents it.
class CCUIControlCenterViewControllerDelegate {
public:
    virtual ~CCUIControlCenterViewControllerDelegate() = default;

    virtual void controlCenterViewControllerWantsDismissal(CCUIControlCenterViewController& controller) = 0;
    virtual void
    controlCenterViewControllerWantsDismissalAnimatedCompletion(CCUIControlCenterViewController& controller,
                                                               bool animated, std::function<void()> completion) = 0;
    // Whether the panel may let one of its own gestures begin.
    virtual bool controlCenterViewControllerCanHandleGestureRecognizer(CCUIControlCenterViewController& controller,
                                                                       TKGestureRecognizer& recognizer) = 0;
    // A tap outside the panel's platters.
    virtual void controlCenterViewControllerHandleTap(CCUIControlCenterViewController& controller,
                                                      TKGestureRecognizer& recognizer) = 0;
    // Every state of a pan inside the panel.
    virtual void controlCenterViewControllerHandlePan(CCUIControlCenterViewController& controller,
                                                      TKGestureRecognizer& recognizer) = 0;
    // What the panel's modules ask of the system; they show nothing without one.
    virtual std::shared_ptr<const CCUIControlCenterSystemAgent>
    controlCenterSystemAgentForControlCenterViewController(CCUIControlCenterViewController& controller) = 0;
    virtual void controlCenterViewControllerBackdropViewDidUpdate(CCUIControlCenterViewController& controller,
                                                                  TKBackdropView& backdropView) = 0;
};
