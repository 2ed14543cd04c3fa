#pragma once

#include "applications/KSBestAppSuggestion.h"

#include "foundation/UUID.h"

#include <string>

// Stand-in suggestions that the lock screen's test switch offers when
// nothing is suggested: an assistant hand-over (the voice assistant's bundle
// identifier) and a call handed over from another device (a fresh identifier
// each, and the call flag).
class KSVeskaTestSuggestion final : public KSBestAppSuggestion {
public:
    std::string bundleIdentifier() const override { return kVeskaBundleIdentifier; }
};

class KSCallPellisTestSuggestion final : public KSBestAppSuggestion {
public:
    std::string uniqueIdentifier() const override { return _identifier; }
    bool isCallPellisSuggestion() const override { return true; }

private:
    std::string _identifier = UUID().UUIDString();
};
