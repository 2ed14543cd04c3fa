#pragma once

#include "welkin/WKSAction.h"

#include <string>

// Asks an application to open a URL as it comes on screen.
class WKSOpenURLAction : public WKSAction {
public:
    explicit WKSOpenURLAction(std::string url) : _url(std::move(url)) {}

    const std::string& url() const { return _url; }

    // Only the URL's scheme and host: the rest may carry what the user typed.
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const std::string _url;
};

// "scheme://host" of `url`, or its scheme alone when it names no host; what
// logs and descriptions may show of a URL.
std::string WKSRedactedURLDescription(const std::string& url);
