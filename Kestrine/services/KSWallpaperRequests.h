#pragma once

class KSServicesRequestTable;

// The wallpaper requests of other processes: the current home-screen and
// lock-screen pictures, setting a still picture or a lock-screen video and
// clearing the video, the options of a variant, switching the variant shown
// and the legibility of a variant.
void KSAddWallpaperRequests(KSServicesRequestTable& services);
