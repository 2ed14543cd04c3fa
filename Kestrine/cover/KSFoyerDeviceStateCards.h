#pragma once

#include <memory>

class KSFoyerSetupViewController;
class KSFoyerViewController;

// The cards the cover shows for the device's state, each while its state
// holds (or its test switch is on): the temperature warning, the device
// block (not for a device blocked by its temperature, and the media stop as
// it comes), a reset or restore, on the modal layer; and in setup mode after
// a normal boot (not an over-the-air update) the setup content on the main
// page. Made and owned by the cover's root controller. Main thread only.
class KSFoyerDeviceStateCards final {
public:
    explicit KSFoyerDeviceStateCards(KSFoyerViewController& foyer);
    KSFoyerDeviceStateCards(const KSFoyerDeviceStateCards&) = delete;
    KSFoyerDeviceStateCards& operator=(const KSFoyerDeviceStateCards&) = delete;

    // Every card shown or taken away as the state now says, animated.
    void update();
    // In setup mode the setup content shows on the main page; out of it, it goes.
    void addOrRemoveSetupViewIfNecessaryAnimated(bool animated);
    const std::shared_ptr<KSFoyerSetupViewController>& setupController() const { return _setupController; }

private:
    template <class Card> void _addOrRemoveCardAnimated(bool shown, bool animated);
    void _addOrRemoveThermalTrapViewIfNecessaryAnimated(bool animated);
    void _addOrRemoveBlockedViewIfNecessaryAnimated(bool animated);
    void _addOrRemoveResetRestoreViewIfNecessaryAnimated(bool animated);

    KSFoyerViewController& _foyer;
    std::shared_ptr<KSFoyerSetupViewController> _setupController;
};
