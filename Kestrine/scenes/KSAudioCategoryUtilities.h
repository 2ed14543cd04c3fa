#pragma once

// What the device's audio is doing now, asked of the audio system
// controller. Exact, case-sensitive comparisons; no category or route is
// never a match.

// Whether the ringtone is what plays.
bool KSIsRingtoneAudioCategoryActive();
// Whether a phone call plays through the speaker.
bool KSIsPhoneCallOnSpeaker();
