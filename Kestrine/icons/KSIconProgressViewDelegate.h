#pragma once

class KSIconProgressView;

class KSIconProgressViewDelegate {
public:
    virtual ~KSIconProgressViewDelegate() = default;
    // The view shows nothing any more and no download is under way.
    virtual void progressViewCanBeRemoved(KSIconProgressView& progressView) = 0;
};
