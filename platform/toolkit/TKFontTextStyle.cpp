#include "toolkit/TKFontTextStyle.h"

#include "foundation/Logger.h"
#include "graphics/TKFont.h"

#include <map>

std::shared_ptr<const TKFont> TKPreferredFontForTextStyle(std::string_view style) {
    // Points of each style at the default text size.
    static const std::map<std::string_view, double> sizes{{TKFontTextStyleFootnote, 13}};
    const auto size = sizes.find(style);
    if (size == sizes.end()) {
        Logger::forSubsystemCategory("com.orvane.toolkit", "Font")
            .error("No text style is named \"%s\"", std::string(style));
        return nullptr;
    }
    return TKFont::systemFontOfSize(size->second);
}
