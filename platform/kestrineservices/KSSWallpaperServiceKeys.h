#pragma once

#include <cstdint>
#include <string_view>

// The shell's wallpaper service, through which entitled processes fetch the
// thumbnail of the lock-screen or home-screen wallpaper: its name, its
// message type, its keys and the entitlement it checks.
inline constexpr std::string_view KSSWallpaperServiceIdentifier = "com.orvane.kestrine.wallpaper-service";
inline constexpr std::string_view KSSWallpaperFetchServiceEntitlement = "com.orvane.kestrine.wallpaper.fetch";

// A request for the thumbnail of the variant (0 lock screen, 1 home screen)
// under kKSSWallpaperServiceClientMessageKeyVariant; the reply holds its PNG
// bytes under kKSSWallpaperServiceClientMessageKeyImageData, or nothing.
inline constexpr std::int64_t kKSSWallpaperServiceMessageTypeFetchThumbnail = 0;
inline constexpr std::string_view kKSSWallpaperServiceClientMessageKeyVariant = "variant";
inline constexpr std::string_view kKSSWallpaperServiceClientMessageKeyImageData = "imageData";
