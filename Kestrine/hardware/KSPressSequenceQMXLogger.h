#pragma once

#include "hardware/KSPressCollector.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// Collects every press of one button and posts each sequence to the
// diagnostics-metrics service: the press name, each press's hold and gap in
// whole milliseconds, and whether the sequence started an emergency call
// (with the presses that take). An empty sequence posts nothing. The sequence
// in progress is posted when the device is about to shut down. Main thread
// only.
class KSPressSequenceQMXLogger final : public Object, public KSPressCollectorDelegate {
public:
    static constexpr std::uint32_t kPressSequenceMetricIdentifier = 0x160004;
    static constexpr const char* kDeviceWillShutDownNotification = "com.orvane.kestrine.deviceWillShutDown";

    static std::shared_ptr<KSPressSequenceQMXLogger> loggerWithPressName(std::string pressName = "None");
    ~KSPressSequenceQMXLogger() override;

    const std::string& pressName() const { return _pressName; }
    const std::shared_ptr<KSPressCollector>& pressCollector() const { return _pressCollector; }
    bool didTriggerSOS() const { return _didTriggerSOS; }
    void setDidTriggerSOS(bool didTriggerSOS) { _didTriggerSOS = didTriggerSOS; }
    // The sequence in progress started an emergency call.
    void noteDidBeginSOS() { _didTriggerSOS = true; }

    void pressCollectorDidCollectSequence(KSPressCollector& collector,
                                          const KSPressSequence& sequence) override;

    // Use loggerWithPressName.
    explicit KSPressSequenceQMXLogger(std::string pressName);

private:
    void _noteSequenceEnded(const KSPressSequence& sequence);
    void _notePowerDownImminent();

    bool _didTriggerSOS = false;
    const std::string _pressName;
    const std::shared_ptr<KSPressCollector> _pressCollector;
    int _shutDownToken = 0;
};
