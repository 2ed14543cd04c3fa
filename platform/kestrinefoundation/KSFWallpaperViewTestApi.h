#pragma once

#include "kestrinefoundation/KSFWallpaperView.h"

// What tests read of a wallpaper view.
class KSFWallpaperViewTestApi {
public:
    // Whether the view keeps the base its blurred copies are made from.
    static bool keepsBlurBase(const KSFWallpaperView& view) { return view._blurBase != nullptr; }
};
