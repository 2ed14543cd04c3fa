#pragma once

#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

#include "foundation/FileManager.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <string>

// Compares the cover as it is drawn now, its window alone or the whole
// screen, with the golden image of that name in this folder's goldens.
inline void expectCoverMatchesGolden(const KSFoyerViewController& cover, const std::string& name,
                                     bool wholeScreen = false) {
    const auto view = cover.foyerView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->window());
    view->window()->layoutIfNeeded();
    const auto surface = wholeScreen ? TKRenderer::surfaceWithScreenScale(nullptr, 1)
                                     : TKRenderer::surfaceWithLayerScale(view->window()->layer(), 1);
    ASSERT_TRUE(surface);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/cover/tests/goldens/" + name + ".png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}
