#pragma once

#include "foundation/Value.h"

#include <string>

// Why a store could not load, save or delete an icon state.
struct KSIconModelStoreError {
    static constexpr const char* kDomain = "KSIconModelStoreDomain";
    // A damaged or unreadable state, or a failed write.
    static constexpr int kOtherCode = 0;
    // There is no such state: not worth a log line.
    static constexpr int kNoSuchFileCode = 1;

    int code = kOtherCode;
    std::string underlyingError;
};

// Where an icon model keeps its current icon state (the layout last saved)
// and its desired icon state (the layout it is still working towards). A
// store keeps and hands back root archives without reading their content.
// Every out-error may be null; a store writes one only when it is not.
class KSIconModelStore {
public:
    virtual ~KSIconModelStore() = default;

    virtual bool saveCurrentIconStateError(const Value& state, KSIconModelStoreError* error) = 0;
    virtual bool saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) = 0;
    // true when the state is gone, also when there was none.
    virtual bool deleteCurrentIconState(KSIconModelStoreError* error) = 0;
    virtual bool deleteDesiredIconState(KSIconModelStoreError* error) = 0;
    // The stored dictionary, or null.
    virtual Value loadCurrentIconState(KSIconModelStoreError* error) = 0;
    virtual Value loadDesiredIconState(KSIconModelStoreError* error) = 0;
    // A state that loaded but proved unusable: the store sets it aside (never
    // destroying it) so that the next load gives the one kept before it, if any.
    virtual void discardCurrentIconState() = 0;
    virtual void discardDesiredIconState() = 0;
};
