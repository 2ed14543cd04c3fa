#pragma once

class KSFolderController;

// What a folder controller tells the controller outside it (for the root,
// the home-screen controller).
class KSFolderControllerDelegate {
public:
    virtual ~KSFolderControllerDelegate() = default;
    virtual void folderControllerDidEndScrolling(KSFolderController&) {}
};
