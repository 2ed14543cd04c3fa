#pragma once

// What the lock asks of picture in picture: its window hidden and its
// playback interrupted as the UI locks, both undone once nothing of the lock
// is left, and whether its window shows. The picture-in-picture controller
// implements it; the lock reaches it through multitasking's services, only
// once it is made. Main thread only.
class KSPictureInPictureUnderLock {
public:
    virtual ~KSPictureInPictureUnderLock() = default;

    virtual void hideForLockScreen() = 0;
    virtual void showAfterLockScreen() = 0;
    virtual bool isPictureInPictureWindowVisible() const = 0;
};
