#pragma once

// Who reports how far floating content must keep from the screen's edges.
enum class KSPIPInsetsSource : long {
    Dock = 1,
    PrimaryApplication = 2,
    SideApplication = 3,
    Search = 4,
    ControlCenter = 5,
    Keyboard = 6,
    Bulletin = 7,
};
