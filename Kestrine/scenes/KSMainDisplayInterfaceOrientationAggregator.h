#pragma once

#include "graphics/InterfaceOrientation.h"
#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <functional>
#include <memory>
#include <vector>

class KSWindow;
class SWStateCaptureHandle;

// Every notion of orientation that decides how the main display is turned,
// gathered in one place for diagnostics: the shell windows that act as
// orientation sources, the application's, the status bar's, the system
// gestures', the layout's, the device's as the event server sees it and the
// rotation lock. Its description is part of the system's state dumps under
// "Kestrine - Main Display Interface Orientation Aggregator". Made once by
// the application object. Main thread.
class KSMainDisplayInterfaceOrientationAggregator final : public Object, public SWDescriptionProviding {
public:
    using Sources = std::vector<std::shared_ptr<KSWindow>>;

    // The rotation lock's manager when one exists, shown in the description.
    using OrientationLockLookup = std::function<std::shared_ptr<Object>()>;

    // Registers the state capture.
    static std::shared_ptr<KSMainDisplayInterfaceOrientationAggregator>
    aggregator(OrientationLockLookup orientationLockManager = {});
    ~KSMainDisplayInterfaceOrientationAggregator() override;

    // The visible shell windows, lowest level first.
    Sources interfaceOrientationSources() const;
    // The orientation of the highest active source: what the windows, taken
    // together, show. Unknown when no shell window shows.
    TKInterfaceOrientation activeInterfaceOrientation() const;

    // The orientation of the main display's current layout.
    static TKInterfaceOrientation _layoutOrientation();

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    OrientationLockLookup _orientationLockManager;
    std::shared_ptr<SWStateCaptureHandle> _stateCaptureHandle;

    friend class KSMainDisplayInterfaceOrientationAggregatorTestApi;

    // Sorts by ascending level; equal levels keep their order.
    static void _sortSources(Sources& sources);
    // The highest active source at or below `level`; when none qualifies,
    // the lowest source, active or not. nullptr for no sources. Sorts them.
    static std::shared_ptr<KSWindow> _highestSourceAtOrBelowAmongSources(double level, Sources& sources);
};
