#pragma once

#include "search/KSSearchEtceteraModes.h"

#include "toolkit/TKView.h"

// One content view of the search and today layout: it fills its page (or,
// for search, the area above the pages) and knows the host style.
class KSSearchEtceteraLayoutContentView : public TKView {
public:
    explicit KSSearchEtceteraLayoutContentView(const Rect& frame) : TKView(frame) {}

    KSSearchEtceteraStyle currentStyle() const { return _currentStyle; }
    virtual void setCurrentStyle(KSSearchEtceteraStyle style) { _currentStyle = style; }
    // The size a child in this view gets inside a container of `size`.
    virtual Size contentSizeForContainerSize(const Size& size) const { return size; }

private:
    KSSearchEtceteraStyle _currentStyle = KSSearchEtceteraStyleNone;
};
