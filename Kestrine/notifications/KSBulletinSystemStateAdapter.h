#pragma once

#include "foundation/Object.h"

#include <memory>

class Notification;
class TDSystemStateProvider;

// Tells the bulletin server whether the UI is locked and the device lost, and
// when the screen dims. Made once at start-up, after the server runs; the
// first states go out one main-queue turn after it is made. Main thread.
class KSBulletinSystemStateAdapter final : public Object {
public:
    static std::shared_ptr<KSBulletinSystemStateAdapter> create();

    KSBulletinSystemStateAdapter();
    ~KSBulletinSystemStateAdapter() override;

private:
    void _startObserving();
    void _lockStateChanged(const Notification& notification);
    void _screenDimmed();
    void _lostModeStateChanged();

    std::shared_ptr<TDSystemStateProvider> _stateProvider;
    int _lostModeToken = 0;
};
