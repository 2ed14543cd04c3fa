#pragma once

// An object that needs the bulletin window: the window exists while it has
// clients, and is the key window while a client requires it.
class KSBulletinWindowClient {
public:
    virtual ~KSBulletinWindowClient() = default;

    virtual bool requiresKeyWindow() const { return false; }
    virtual void bulletinWindowDidBecomeKey() {}
    virtual void bulletinWindowDidResignKey() {}
};

// An object that waits for the bulletin window to stop being busy.
class KSBulletinBusyClient {
public:
    virtual ~KSBulletinBusyClient() = default;

    virtual void bulletinWindowStoppedBeingBusy() = 0;
};
