#pragma once

#include "toolkit/TKRenderer.h"

#include <cstddef>

// What tests read of the renderer's kept state.
class TKRendererTestApi {
public:
    static std::size_t keptSurfaceCount() { return TKRenderer::_keptSurfaceCount(); }
    static std::size_t wholeBackdropBlurCount() { return TKRenderer::_wholeBackdropBlurCount(); }
    // How many copies of large images at the size they are shown are kept
    // (their cache lives in the renderer's source alone).
    static std::size_t scaledCopyCount();
    // How many layers have been drawn only beside the opaque one drawn over them.
    static std::size_t occludedDrawingCount();
};
