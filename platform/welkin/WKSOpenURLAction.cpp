/*
 * Describes an action that opens a URL by adding a shortened URL to the base class's description,
 * cut down by searching the text for its delimiters.
 */
#include "welkin/WKSOpenURLAction.h"

SWDescriptionBuilder WKSOpenURLAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(WKSRedactedURLDescription(_url), "url");
    return builder;
}

std::string WKSRedactedURLDescription(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return "(no scheme)";
    }
    const std::string scheme = url.substr(0, colon);
    // "mailto:someone" ends here as "mailto:".
    if (url.compare(colon, 3, "://") != 0) {
        return scheme + ":";
    }
    const std::size_t hostStart = colon + 3;
    // The cut comes before the search for '@', so an '@' in a path or query is not taken for the
    // end of a user name.
    std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A user name or password before the host is not the host.
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    return scheme + "://" + authority;
}
