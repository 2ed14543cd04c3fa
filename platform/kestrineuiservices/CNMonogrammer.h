#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TKImage;

// A person of the contacts library, as far as the shell draws them.
struct CNContact {
    std::string givenName;
    std::string familyName;
    // The first letter of each name present, upper-cased where it is ASCII.
    std::string initials() const;
    friend bool operator==(const CNContact&, const CNContact&) = default;
};

// The contacts library's monogrammer: a contact's initials in a circle of a
// diameter. Style 2 draws for light backgrounds (a dark disc), style 3 for
// dark ones (a light disc); every other style draws as 3.
class CNMonogrammer final {
public:
    CNMonogrammer(std::int64_t style, double diameter) : _style(style), _diameter(diameter) {}

    std::int64_t style() const { return _style; }
    double diameter() const { return _diameter; }
    // Nothing for a diameter without pixels.
    std::shared_ptr<TKImage> monogramForContact(const CNContact& contact) const;

private:
    std::int64_t _style;
    double _diameter;
};
