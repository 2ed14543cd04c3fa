#include "hardware/KSPressSequenceQMXLogger.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"

#include "analytics/DiagnosticsMetrics.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSOSDefaults.h"

#include <algorithm>
#include <vector>

namespace {

// Seconds as whole milliseconds, truncated; a negative duration reads 0.
std::uint64_t milliseconds(double seconds) {
    return static_cast<std::uint64_t>(std::max(seconds, 0.0) * 1000);
}

} // namespace

std::shared_ptr<KSPressSequenceQMXLogger>
KSPressSequenceQMXLogger::loggerWithPressName(std::string pressName) {
    auto logger = std::make_shared<KSPressSequenceQMXLogger>(std::move(pressName));
    logger->_pressCollector->setDelegate(logger);
    const std::weak_ptr<KSPressSequenceQMXLogger> weakLogger = logger;
    logger->_shutDownToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        kDeviceWillShutDownNotification, DispatchQueue::main(), [weakLogger](int) {
            if (const auto self = weakLogger.lock()) {
                self->_notePowerDownImminent();
            }
        });
    return logger;
}

KSPressSequenceQMXLogger::KSPressSequenceQMXLogger(std::string pressName)
    : _pressName(std::move(pressName)), _pressCollector(std::make_shared<KSPressCollector>()) {}

KSPressSequenceQMXLogger::~KSPressSequenceQMXLogger() {
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        center->cancel(_shutDownToken);
    }
}

void KSPressSequenceQMXLogger::pressCollectorDidCollectSequence(KSPressCollector&,
                                                                const KSPressSequence& sequence) {
    _noteSequenceEnded(sequence);
}

void KSPressSequenceQMXLogger::_notePowerDownImminent() {
    _pressCollector->endCurrentSequence();
}

void KSPressSequenceQMXLogger::_noteSequenceEnded(const KSPressSequence& sequence) {
    DiagnosticsMetricRecord record;
    record.setValue("type", _pressName);
    std::vector<DiagnosticsMetricRecord> tuples;
    for (const auto& tuple : sequence) {
        DiagnosticsMetricRecord tupleRecord;
        tupleRecord.setValue("downDuration", milliseconds(tuple->durationDown()));
        tupleRecord.setValue("upDuration", milliseconds(tuple->durationUp()));
        tuples.push_back(std::move(tupleRecord));
    }
    record.setValue("sequences", std::move(tuples));
    if (_didTriggerSOS) {
        record.setValue("didTriggerSOS", true);
        record.setValue(
            "clickMax",
            KSShellServices::current().base().localDefaults()->sosDefaults()->numberOfPressesToTrigger());
        _didTriggerSOS = false;
    }
    if (!sequence.empty()) {
        DiagnosticsMetrics::sharedInstance()->postMetric(kPressSequenceMetricIdentifier, std::move(record));
    }
}
