#include "base/KSStateDescriptions.h"

#include "toolkit/TKViewController.h"

std::optional<std::string> KSGestureRecognizerStateDescription(TKGestureRecognizerState state) {
    switch (state) {
    case TKGestureRecognizerState::Possible:
        return "Possible";
    case TKGestureRecognizerState::Began:
        return "Began";
    case TKGestureRecognizerState::Changed:
        return "Changed";
    case TKGestureRecognizerState::Ended:
        return "Ended";
    case TKGestureRecognizerState::Cancelled:
        return "Cancelled";
    case TKGestureRecognizerState::Failed:
        return "Failed";
    }
    return std::nullopt;
}

std::string KSAppearStateDescription(TKViewControllerAppearState state) {
    switch (state) {
    case TKViewControllerAppearState::Disappeared:
        return "Disappeared";
    case TKViewControllerAppearState::Appearing:
        return "Appearing";
    case TKViewControllerAppearState::Appeared:
        return "Appeared";
    case TKViewControllerAppearState::Disappearing:
        return "Disappearing";
    }
    return "[Invalid]";
}
