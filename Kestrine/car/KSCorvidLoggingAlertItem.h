#pragma once

#include "alerts/KSAlertItem.h"

#include <optional>
#include <string>

// The alerts that bracket the collection of car diagnostics: shown on the
// car screen too, kept when the phone locks, each with one button that
// dismisses it.
class KSCorvidLoggingAlertItem : public KSAlertItem {
public:
    KSCorvidLoggingAlertItem();

    // The title; none for the base.
    virtual std::optional<std::string> loggingTitle() const { return std::nullopt; }
    std::string alertTitle() const override { return loggingTitle().value_or(""); }
    bool dismissOnLock() const override { return false; }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
};

// Shown once the car's screenshots are saved and collection starts.
class KSCorvidInitiateLoggingAlertItem final : public KSCorvidLoggingAlertItem {
public:
    std::optional<std::string> loggingTitle() const override;
};

// Shown when the collection has returned.
class KSCorvidCompleteLoggingAlertItem final : public KSCorvidLoggingAlertItem {
public:
    std::optional<std::string> loggingTitle() const override;
};
