#pragma once

#include <string>

// "<home>/Library/Kestrine/bootToNowTime.plist": how long the last boot took.
// It lives in the shell's own folder, where no other user can place a link
// for the shell to write through.
std::string KSBootToNowTimePath();

// Logs the seconds from system boot to now and the time now, and writes both
// ("bootToNowTimeInSeconds", "timeWhenFinishedBooting") to the file above.
// A write that fails is logged. Main thread.
void KSRecordBootToNowTime();
