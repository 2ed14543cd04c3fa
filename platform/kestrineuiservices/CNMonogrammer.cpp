/*
 * Draws a contact's initials centred on a translucent disc and returns the result as an image. The
 * initials come from the first character of the given name, then of the family name. Drawing goes
 * through the current image context, so the image must be taken before that context ends.
 */
#include "kestrineuiservices/CNMonogrammer.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"

#include <cctype>

namespace {

constexpr std::int64_t kLightBackgroundStyle = 2;
// Scales the text with the disc: a diameter of 50 gives a font size of 20.
constexpr double kFontSizeFraction = 0.4;

void appendInitial(std::string& initials, const std::string& name) {
    if (name.empty()) return;
    // Unsigned, because std::toupper must not get a negative value and the ASCII test needs bytes
    // from 0 to 255.
    const auto first = static_cast<unsigned char>(name.front());
    if (first < 0x80) {
        initials += static_cast<char>(std::toupper(first));
        return;
    }
    // The whole first character of a name outside ASCII.
    std::size_t length = 1;
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) ++length;
    // Continuation bytes have the form 10xxxxxx. For "É", bytes C3 89, the length becomes 2, so
    // the character is not split.
    initials += name.substr(0, length);
}

} // namespace

std::string CNContact::initials() const {
    std::string initials;
    appendInitial(initials, givenName);
    appendInitial(initials, familyName);
    return initials;
}

std::shared_ptr<TKImage> CNMonogrammer::monogramForContact(const CNContact& contact) const {
    // Written as a negated comparison so that NaN is refused too.
    if (!(_diameter >= 1)) return nullptr;
    const Size size{_diameter, _diameter};
    TKGraphicsBeginImageContextWithOptions(size, false, 1);
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    if (!context) return nullptr;
    const bool light = _style == kLightBackgroundStyle;
    context->setFillColor(light ? *TKColor::withWhiteAlpha(0.2, 0.8) : *TKColor::withWhiteAlpha(1, 0.35));
    context->addEllipseInRect(Rect{{0, 0}, size});
    context->fillPath();
    TKTextAttributes attributes;
    attributes.font = TKFont::systemFontOfSize(_diameter * kFontSizeFraction);
    attributes.foregroundColor = TKColor::whiteColor();
    const TKTextLayout layout(TKAttributedString(contact.initials(), attributes), size, 1);
    const Size used = layout.size();
    // Half the space left on each axis: text 40 wide on a diameter of 100 starts at 30.
    layout.drawInContextAtPoint(*context, Point{(_diameter - used.width) / 2, (_diameter - used.height) / 2});
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}
