#include "core/KSStartupTransitionDestination.h"

std::string KSStartupTransitionDestinationDescription(KSStartupTransitionDestination destination) {
    switch (destination) {
    case KSStartupTransitionDestination::LockOut:
        return "LockOut";
    case KSStartupTransitionDestination::Home:
        return "Home";
    case KSStartupTransitionDestination::Application:
        return "Application";
    case KSStartupTransitionDestination::Setup:
        return "Setup";
    case KSStartupTransitionDestination::LoginWindow:
        return "LoginWindow";
    }
    return "(unknown)";
}
