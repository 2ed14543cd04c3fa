#pragma once

// What a lock-screen list row's action button tells when it is pressed.
class KSAwayListCellButtonHandler {
public:
    virtual ~KSAwayListCellButtonHandler() = default;
    virtual void buttonPressed() = 0;
};
