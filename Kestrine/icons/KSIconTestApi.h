/*
 * Gives tests a way to KSIcon's image drawing by forwarding to it unchanged.
 */
#pragma once

#include "icons/KSIcon.h"

// What tests reach inside KSIcon.
class KSIconTestApi {
public:
    // decltype(auto) keeps the forwarded return type exactly.
    static decltype(auto) iconImageOfSizeScaleDrawing(const Size& size, double scale,
                                                      const KSIcon::ImageDrawing& drawing) {
        return KSIcon::_iconImageOfSizeScaleDrawing(size, scale, drawing);
    }
};
