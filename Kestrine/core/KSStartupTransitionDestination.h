#pragma once

#include <cstdint>
#include <string>

// The first screen the shell brings up when its process starts.
enum class KSStartupTransitionDestination : std::uint64_t {
    LockOut = 0,
    Home = 1,
    Application = 2,
    Setup = 3,
    LoginWindow = 4,
};

// "LockOut", "Home", "Application", "Setup", "LoginWindow"; "(unknown)" otherwise.
std::string KSStartupTransitionDestinationDescription(KSStartupTransitionDestination destination);
