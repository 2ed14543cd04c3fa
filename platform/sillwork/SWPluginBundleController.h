#pragma once

// The protocol a plug-in bundle's principal class adopts, beside Object.
//
// Its one operation is class-level and optional: `awakeFromBundle()` runs
// each time the bundle holding the class is loaded, before the class is handed
// to whoever asked for the load. A class that needs no such work inherits the
// empty default; one that does declares its own static `awakeFromBundle()`.
class SWPluginBundleController {
public:
    virtual ~SWPluginBundleController() = default;

    static void awakeFromBundle() {}
};
