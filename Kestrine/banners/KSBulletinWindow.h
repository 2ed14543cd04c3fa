#pragma once

#include "base/KSWindow.h"

// The window the notification centre and banners show in: it autorotates, is
// secure, becomes key only while the bulletin window controller has key
// clients, and lets through touches that land on no content.
class KSBulletinWindow final : public KSWindowSubclass<KSBulletinWindow, KSWindow> {
public:
    bool ks_autorotates() const override { return true; }
    bool _isSecure() const override { return true; }
    bool canBecomeKeyWindow() const override;
    void becomeKeyWindow() override;
    void resignKeyWindow() override;

    // A hit on the window itself takes the touch only while it hit-tests as
    // opaque (a notification centre in motion swallows every touch).
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    bool hitTestsAsOpaque() const { return _hitTestsAsOpaque; }
    void setHitTestsAsOpaque(bool opaque) { _hitTestsAsOpaque = opaque; }

private:
    bool _hitTestsAsOpaque = false;
};
