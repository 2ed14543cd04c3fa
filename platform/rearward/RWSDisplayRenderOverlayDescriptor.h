#pragma once

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WKSDisplay;

// What a render overlay shows and how: its name, the display it covers, the
// interface orientation of its picture, whether it holds the backlight as it
// is while presented, and whether it stands between two screens
// (interstitial). Descriptors compare by value.
class RWSDisplayRenderOverlayDescriptor final : public Object {
public:
    // `display` must be given.
    RWSDisplayRenderOverlayDescriptor(std::string name, std::shared_ptr<WKSDisplay> display);

    const std::string& name() const { return _name; }
    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    void setInterfaceOrientation(TKInterfaceOrientation orientation) { _interfaceOrientation = orientation; }
    bool isBacklightLocked() const { return _backlightLocked; }
    void setBacklightLocked(bool locked) { _backlightLocked = locked; }
    bool isInterstitial() const { return _interstitial; }
    void setInterstitial(bool interstitial) { _interstitial = interstitial; }

    // {"name", "display" (the display's identifier), "interfaceOrientation",
    //  "backlightLocked", "interstitial"}
    Value valueForm() const;
    // The descriptor a value form stands for, on the display with that
    // identifier among `displays`; none when the form is damaged or the
    // display is gone.
    static std::optional<RWSDisplayRenderOverlayDescriptor>
    withValueForm(const Value& form, const std::vector<std::shared_ptr<WKSDisplay>>& displays);

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<RWSDisplayRenderOverlayDescriptor: 0x...; name = ...; display = Main; interfaceOrientation = 1;
    //  backlightLocked = YES; interstitial = NO>"
    std::string description() const override;

private:
    std::string _name;
    std::shared_ptr<WKSDisplay> _display;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Unknown;
    bool _backlightLocked = false;
    bool _interstitial = false;
};
