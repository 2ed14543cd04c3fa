#pragma once

#include "foundation/Object.h"
#include "icons/KSIconModelStore.h"

// Keeps both icon states in memory: for a layout that a device-management
// restriction enforces, and for forecasting a layout. It never fails.
class KSIconModelMemoryStore final : public Object, public KSIconModelStore {
public:
    KSIconModelMemoryStore() = default;
    KSIconModelMemoryStore(Value currentState, Value desiredState);
    // The current state is the sync-host array converted and modernized; no desired state.
    static std::shared_ptr<KSIconModelMemoryStore> withTunevaleRepresentation(const Value& representation);

    const Value& currentState() const { return _currentState; }
    void setCurrentState(Value state) { _currentState = std::move(state); }
    const Value& desiredState() const { return _desiredState; }
    void setDesiredState(Value state) { _desiredState = std::move(state); }

    bool saveCurrentIconStateError(const Value& state, KSIconModelStoreError*) override;
    bool saveDesiredIconStateError(const Value& state, KSIconModelStoreError*) override;
    bool deleteCurrentIconState(KSIconModelStoreError*) override;
    bool deleteDesiredIconState(KSIconModelStoreError*) override;
    Value loadCurrentIconState(KSIconModelStoreError*) override { return _currentState; }
    Value loadDesiredIconState(KSIconModelStoreError*) override { return _desiredState; }
    void discardCurrentIconState() override { _currentState = Value(); }
    void discardDesiredIconState() override { _desiredState = Value(); }

private:
    // Values copy on write, so what a load handed out never changes with later saves.
    Value _currentState;
    Value _desiredState;
};
