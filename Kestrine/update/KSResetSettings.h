#pragma once

#include <string>
#include <vector>

class KSResetProgressStack;

// The two settings resets and their steps, run on the reset's worker queue;
// what they ask of main-thread objects (the Wi-Fi manager, the wallpaper,
// software update) they ask on the main queue and wait for. Each reports into
// `stack` as a step of the whole; a failing step is logged and the reset goes
// on.

// Wi-Fi and its stored networks, the network's own preference files, then
// Wi-Fi switched off and on and the network services told.
void KSResetNetworkSettings(KSResetProgressStack& stack);

// The network reset, then every preference domain but those kept, cookies,
// web databases, the bulletin server's stored state, the wallpapers and the
// system-wide preferences back to the shipped ones; the language, locale and
// keyboards, the case-cover flag and software update's badge survive.
void KSResetAllSettings(KSResetProgressStack& stack);

// Empties `folder` but for the names in `keep`: each entry is first moved
// aside ("<name>.old"), then the moved trees are deleted; the two passes are
// 0.4 and 0.6 of the step. An empty or missing folder reports both passes.
void KSResetClearDirectory(const std::string& folder, const std::vector<std::string>& keep,
                           KSResetProgressStack& stack);
