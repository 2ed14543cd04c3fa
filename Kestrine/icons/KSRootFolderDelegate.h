#pragma once

class KSIcon;
class KSRootFolder;

// The home screen's answers about the root folder's icons.
class KSRootFolderDelegate {
public:
    virtual ~KSRootFolderDelegate() = default;

    // Whether the icon's badge counts (folder icons sum the badges they may show).
    virtual bool rootFolderShouldAllowBadgingForIcon(KSRootFolder& rootFolder, const KSIcon& icon) = 0;
};
