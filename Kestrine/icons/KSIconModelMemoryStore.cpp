/*
 * Holds the current and desired icon states as two separate in-memory values, so a save or
 * deletion of one leaves the other alone.
 */
#include "icons/KSIconModelMemoryStore.h"

#include "icons/KSIconStateArchiver.h"

KSIconModelMemoryStore::KSIconModelMemoryStore(Value currentState, Value desiredState)
    : _currentState(std::move(currentState)), _desiredState(std::move(desiredState)) {}

std::shared_ptr<KSIconModelMemoryStore>
KSIconModelMemoryStore::withTunevaleRepresentation(const Value& representation) {
    // Conversion to a root archive comes first because modernizing takes an archive; the result
    // becomes the current state.
    return std::make_shared<KSIconModelMemoryStore>(
        KSIconStateArchiver::modernizeRootArchive(KSIconStateArchiver::rootArchiveFromTunevaleRepresentation(representation)),
        Value());
}

// Always reports success, so the error argument is never filled in.
bool KSIconModelMemoryStore::saveCurrentIconStateError(const Value& state, KSIconModelStoreError*) {
    _currentState = state;
    return true;
}

bool KSIconModelMemoryStore::saveDesiredIconStateError(const Value& state, KSIconModelStoreError*) {
    _desiredState = state;
    return true;
}

// Resets to a default Value, so deleting twice also succeeds.
bool KSIconModelMemoryStore::deleteCurrentIconState(KSIconModelStoreError*) {
    _currentState = Value();
    return true;
}

bool KSIconModelMemoryStore::deleteDesiredIconState(KSIconModelStoreError*) {
    _desiredState = Value();
    return true;
}
