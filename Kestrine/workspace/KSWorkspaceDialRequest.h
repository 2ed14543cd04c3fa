#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The services a dial request asks for.
inline constexpr std::int64_t kKSDialRequestServiceTelephoneCall = 1;
inline constexpr std::int64_t kKSDialRequestServiceOtherVoiceCall = 2;
inline constexpr std::int64_t kKSDialRequestServiceVideoCall = 3;

// The video-call URL scheme, and its form that asks the user first.
inline constexpr std::string_view kKSVideoCallURLScheme = "vidlink";
inline constexpr std::string_view kKSVideoCallPromptURLScheme = "vidlinkprompt";

// What a URL asks of the telephone: "tel:" places a call, "telprompt:" asks
// first; "vidlink:" places a video call to the address after the colon,
// "vidlinkprompt:" asks first. Any other URL is no dial request (service 0).
struct KSWorkspaceDialRequest {
    // 1 a telephone call, 2 another voice-call service, 3 a video call; 0 none.
    std::int64_t service = 0;
    bool showUIPrompt = false;
    // The number as written in the URL, without the scheme.
    std::string number;

    bool isValid() const { return service != 0 && !number.empty(); }
};

KSWorkspaceDialRequest KSWorkspaceDialRequestForURL(const std::string& url);
// The URL of a telephone or video call's request, in the scheme that asks
// first when the request does; nothing for another service or an invalid request.
std::optional<std::string> KSWorkspaceDialRequestURL(const KSWorkspaceDialRequest& request);
// A valid request of another voice service or a video call, or a telephone
// call that dials only a number: no pauses, waits or service codes ("*",
// "#", ",", ";"), which could change the phone's settings or reach menus the
// caller cannot see.
bool KSWorkspaceIsSafeDialRequest(const KSWorkspaceDialRequest& request);
