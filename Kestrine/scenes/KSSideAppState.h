#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// 0 floats over the primary application, 1 shares the display with it.
enum class KSSideAppPresentationStyle : std::int64_t { Overlay = 0, Pinned = 1 };
enum class KSSideAppPresentationWidth : std::int64_t { Narrow = 0, HalfScreen = 1 };

// "overlay", "pinned"; nothing for another value.
std::optional<std::string> KSSideAppPresentationStyleDescription(KSSideAppPresentationStyle style);
// "narrow", "half screen"; nothing for another value.
std::optional<std::string> KSSideAppPresentationWidthDescription(KSSideAppPresentationWidth width);

// Which application sits in the side role and how it is shown. Mutable:
// whoever shares one and must not see later changes keeps a copy. Stored in
// the workspace defaults in its dictionary form.
class KSSideAppState final : public Object, public SWDescriptionProviding {
public:
    static constexpr std::string_view kAppIdentifierKey = "kKSSideAppStateAppIdentifierKey";
    static constexpr std::string_view kPresentationStyleKey = "kKSSideAppStatePresentationStyleKey";
    static constexpr std::string_view kPresentationWidthKey = "kKSSideAppStatePresentationWidthKey";

    static std::shared_ptr<KSSideAppState> initialState() { return std::make_shared<KSSideAppState>(); }

    KSSideAppState() = default;
    // From the dictionary form. Anything but a dictionary gives the defaults,
    // and so does each key that is missing or holds a value of the wrong kind.
    explicit KSSideAppState(const Value& serializedState);

    // The dictionary form; the identifier's key only when there is one.
    Value serializedState() const;
    std::shared_ptr<KSSideAppState> copy() const {
        return std::make_shared<KSSideAppState>(serializedState());
    }

    const std::optional<std::string>& sideAppIdentifier() const { return _sideAppIdentifier; }
    void setSideAppIdentifier(std::optional<std::string> identifier) {
        _sideAppIdentifier = std::move(identifier);
    }
    KSSideAppPresentationStyle presentationStyle() const { return _presentationStyle; }
    void setPresentationStyle(KSSideAppPresentationStyle style) { _presentationStyle = style; }
    KSSideAppPresentationWidth presentationWidth() const { return _presentationWidth; }
    void setPresentationWidth(KSSideAppPresentationWidth width) { _presentationWidth = width; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "identifier", "style" (Pinned for any non-zero style) and "width" (HalfScreen for any non-zero width).
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    void _restoreDefaultValues();

    std::optional<std::string> _sideAppIdentifier;
    KSSideAppPresentationStyle _presentationStyle = KSSideAppPresentationStyle::Overlay;
    KSSideAppPresentationWidth _presentationWidth = KSSideAppPresentationWidth::Narrow;
};
