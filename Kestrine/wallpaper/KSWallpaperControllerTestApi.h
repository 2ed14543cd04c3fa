/*
 * Gives tests a way to call underscore-named members of the wallpaper controller and to read its
 * set of require reasons. Each function is static, takes the controller as its first argument and
 * passes the rest on unchanged, so nothing is stored here.
 */
#pragma once

#include "wallpaper/KSWallpaperController.h"

// What tests reach inside KSWallpaperController.
class KSWallpaperControllerTestApi {
public:
    // `decltype(auto)` hands back exactly the type the member returns, so a change of return type
    // there needs no edit here.
    static decltype(auto) isAcceptingOrientationChangesFromSource(const KSWallpaperController& self,
                                                                  KSWallpaperOrientationSource source) {
        return self._isAcceptingOrientationChangesFromSource(source);
    }
    static decltype(auto)
    reloadWallpaperAndFlushCachesCompletionHandler(KSWallpaperController& self, bool flush,
                                                   const std::function<void()>& completion) {
        return self._reloadWallpaperAndFlushCachesCompletionHandler(flush, completion);
    }
    static decltype(auto) isWallpaperHiddenForVariant(const KSWallpaperController& self,
                                                      std::int64_t variant) {
        return self._isWallpaperHiddenForVariant(variant);
    }
    static decltype(auto) endDisallowRasterizationBlock(KSWallpaperController& self) {
        return self._endDisallowRasterizationBlock();
    }
    static decltype(auto) fakeBlurViewCountForVariant(const KSWallpaperController& self,
                                                      std::int64_t variant) {
        return self._fakeBlurViewCountForVariant(variant);
    }
    // A reference to the live set, not a snapshot: copy it to compare the reasons before and after
    // a call.
    static const std::set<std::string>& requireWallpaperReasons(const KSWallpaperController& self) {
        return self._requireWallpaperReasons;
    }
};
