#pragma once

#include <optional>
#include <string>

class KSServicesRequestTable;

// The assistant and voice-control requests: applications switch voice
// control off while they run, entitled processes bring the assistant up and
// take it down, and on internal installs an entitled tester feeds the next
// recognitions their input.
void KSAddAssistantRequests(KSServicesRequestTable& services);

// A path a request names as recognition input, as the shell may open it: a
// file under the device's media folder, reached through no link and no step
// up. The media folder itself is the home folder's "Media".
bool KSIsMediaFileForRequest(const std::string& path);
