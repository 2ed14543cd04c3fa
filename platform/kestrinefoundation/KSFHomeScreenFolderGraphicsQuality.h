#pragma once

// How well the device draws open folders: 100 full, 40 to 99 reduced (the
// blur is drawn at a smaller scale), below 40 low (no blur behind an open
// folder, drawn rounded corners in place of clipping), 10 the lowest.
// Full until set. Main thread.
long KSFHomeScreenFolderGraphicsQuality();
void KSFSetHomeScreenFolderGraphicsQuality(long quality);
