#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

// Identifiers of the elements the host itself names, for the system's
// overlays that clients of the layout look for.
inline constexpr std::string_view WKSDisplayLayoutElementLockScreenIdentifier = "com.orvane.lockscreen";
inline constexpr std::string_view WKSDisplayLayoutElementControlCenterIdentifier = "com.orvane.controlcenter";
inline constexpr std::string_view WKSDisplayLayoutElementNotificationCenterIdentifier =
    "com.orvane.notificationcenter";

// One thing a display shows, as published in its layout: an application, the
// home screen, an overlay. A record of values; a WKDisplayLayoutElement builds
// a fresh one for each change and publishes it, so a published record never
// changes. Clients may derive their own element class to carry more; such a
// class overrides isEqual, hash and dictionaryRepresentation to cover its own
// fields, so that a change to them is published.
class WKSDisplayLayoutElement : public Object {
public:
    explicit WKSDisplayLayoutElement(std::string identifier);

    const std::string& identifier() const { return _identifier; }

    // The stacking level among the display's elements; higher is in front.
    std::int64_t level() const { return _level; }
    void setLevel(std::int64_t level) { _level = level; }

    bool fillsDisplayBounds() const { return _fillsDisplayBounds; }
    void setFillsDisplayBounds(bool fills) { _fillsDisplayBounds = fills; }

    // What the element is to the layout: 0 none, 1 the primary application
    // or the home screen, 2 the side application, 3 an alert, 4 the
    // notification centre, 5 picture in picture, 6 the cover sheet.
    std::int64_t layoutRole() const { return _layoutRole; }
    void setLayoutRole(std::int64_t role) { _layoutRole = role; }

    bool hasKeyboardFocus() const { return _hasKeyboardFocus; }
    void setHasKeyboardFocus(bool focus) { _hasKeyboardFocus = focus; }

    // Where the element is, in the display's fixed portrait space in points;
    // the zero rect when nobody said. A frame that is not finite is refused
    // with a log line and the frame stays as it was.
    const Rect& referenceFrame() const { return _referenceFrame; }
    void setReferenceFrame(const Rect& frame);

    // Whether the element is an application's interface, and whose.
    bool isTKApplicationElement() const { return _TKApplicationElement; }
    void setTKApplicationElement(bool isApplication) { _TKApplicationElement = isApplication; }
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    void setBundleIdentifier(std::string bundleIdentifier) {
        _bundleIdentifier = std::move(bundleIdentifier);
    }

    // A dictionary of the fields: "identifier", "elementClass", "level",
    // "layoutRole", "fillsDisplayBounds", "hasKeyboardFocus", "referenceFrame"
    // ({"x", "y", "width", "height"}), "TKApplicationElement" and, when there
    // is one, "bundleIdentifier".
    virtual Value dictionaryRepresentation() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    std::string _identifier;
    std::int64_t _level = 0;
    bool _fillsDisplayBounds = false;
    std::int64_t _layoutRole = 0;
    bool _hasKeyboardFocus = false;
    Rect _referenceFrame;
    bool _TKApplicationElement = false;
    std::string _bundleIdentifier;
};

// The class of the records a WKDisplayLayoutElement builds: how to make a
// fresh one for an identifier and how to copy one, so that each change is
// built on a copy of the last record.
class WKSDisplayLayoutElementClass final : public Object {
public:
    using Factory = std::function<std::shared_ptr<WKSDisplayLayoutElement>(const std::string& identifier)>;
    using Copier =
        std::function<std::shared_ptr<WKSDisplayLayoutElement>(const WKSDisplayLayoutElement& element)>;

    // The one class object of T.
    template <class T>
    requires std::derived_from<T, WKSDisplayLayoutElement> && std::constructible_from<T, std::string> &&
        std::copy_constructible<T>
    static const std::shared_ptr<const WKSDisplayLayoutElementClass>& forClass() {
        static const auto elementClass = std::make_shared<const WKSDisplayLayoutElementClass>(
            demangledName(typeid(T)),
            [](const std::string& identifier) { return std::make_shared<T>(identifier); },
            [](const WKSDisplayLayoutElement& element) {
                return std::make_shared<T>(dynamic_cast<const T&>(element));
            });
        return elementClass;
    }

    WKSDisplayLayoutElementClass(std::string name, Factory factory, Copier copier);

    const std::string& name() const { return _name; }
    std::shared_ptr<WKSDisplayLayoutElement> newElement(const std::string& identifier) const {
        return _factory(identifier);
    }
    // `element` must have been made by this class.
    std::shared_ptr<WKSDisplayLayoutElement> copyOfElement(const WKSDisplayLayoutElement& element) const {
        return _copier(element);
    }

    std::string description() const override;

private:
    std::string _name;
    Factory _factory;
    Copier _copier;
};
