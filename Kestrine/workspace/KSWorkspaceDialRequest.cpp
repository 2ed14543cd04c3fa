#include "workspace/KSWorkspaceDialRequest.h"

#include <algorithm>
#include <cctype>

KSWorkspaceDialRequest KSWorkspaceDialRequestForURL(const std::string& url) {
    KSWorkspaceDialRequest request;
    const auto colon = url.find(':');
    if (colon == std::string::npos) {
        return request;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "tel" || scheme == "telprompt") {
        request.service = kKSDialRequestServiceTelephoneCall;
        request.showUIPrompt = scheme == "telprompt";
    } else if (scheme == kKSVideoCallURLScheme || scheme == kKSVideoCallPromptURLScheme) {
        request.service = kKSDialRequestServiceVideoCall;
        request.showUIPrompt = scheme == kKSVideoCallPromptURLScheme;
    } else {
        return request;
    }
    std::string number = url.substr(colon + 1);
    if (number.starts_with("//")) {
        number.erase(0, 2);
    }
    request.number = std::move(number);
    return request;
}

std::optional<std::string> KSWorkspaceDialRequestURL(const KSWorkspaceDialRequest& request) {
    if (!request.isValid()) {
        return std::nullopt;
    }
    if (request.service == kKSDialRequestServiceTelephoneCall) {
        return (request.showUIPrompt ? "telprompt:" : "tel:") + request.number;
    }
    if (request.service == kKSDialRequestServiceVideoCall) {
        return std::string(request.showUIPrompt ? kKSVideoCallPromptURLScheme : kKSVideoCallURLScheme) + ":" +
               request.number;
    }
    return std::nullopt;
}

bool KSWorkspaceIsSafeDialRequest(const KSWorkspaceDialRequest& request) {
    if (!request.isValid()) {
        return false;
    }
    return request.service != kKSDialRequestServiceTelephoneCall ||
           request.number.find_first_of("*#,;") == std::string::npos;
}
