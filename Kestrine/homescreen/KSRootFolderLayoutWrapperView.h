#pragma once

#include "toolkit/TKView.h"

#include <memory>

// Holds one view of the search and today controller inside the root folder
// view: the wrapped view fills it, stretched by the extended size and moved
// by the status bar's extra height and the header offset. Each change lays
// it out again. Main thread only.
class KSRootFolderLayoutWrapperView final : public TKView {
public:
    using TKView::TKView;

    double statusBarHeightAdjustment() const { return _statusBarHeightAdjustment; }
    void setStatusBarHeightAdjustment(double adjustment);
    double headerOffset() const { return _headerOffset; }
    void setHeaderOffset(double offset);
    const std::shared_ptr<TKView>& wrappedView() const { return _wrappedView; }
    // The old view leaves, the new one is added.
    void setWrappedView(std::shared_ptr<TKView> view);
    const Size& extendedSize() const { return _extendedSize; }
    void setExtendedSize(const Size& size);

    void layoutSubviews() override;

private:
    double _statusBarHeightAdjustment = 0;
    double _headerOffset = 0;
    std::shared_ptr<TKView> _wrappedView;
    Size _extendedSize;
};
