#pragma once

#include <memory>

class TKView;

// What a folder icon borrows from the open folder it crossfades with while the
// folder closes into it or opens out of it: the folder's scaling view, given
// back when the crossfade ends, and the alpha of the folder's background.
class KSFolderIconCrossfadeSource {
public:
    virtual ~KSFolderIconCrossfadeSource() = default;

    virtual std::shared_ptr<TKView> borrowScalingView() = 0;
    virtual void returnScalingView() = 0;
    virtual void setBackgroundAlpha(double alpha) = 0;
};
