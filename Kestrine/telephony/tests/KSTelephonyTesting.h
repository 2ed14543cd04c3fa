#pragma once

#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"
#include "telephony/RadlTelephonyServer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Counts the shell's notifications by name, and keeps their objects.
class KSNotificationCounter {
public:
    explicit KSNotificationCounter(std::vector<std::string> names) {
        for (auto& name : names) {
            _tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const Notification& notification) {
                    ++counts[name];
                    objects[name].push_back(notification.object());
                }));
        }
    }
    ~KSNotificationCounter() {
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }
    int count(const std::string& name) const {
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    void clear() {
        counts.clear();
        objects.clear();
    }

    std::map<std::string, int> counts;
    std::map<std::string, std::vector<std::shared_ptr<Object>>> objects;

private:
    std::vector<std::shared_ptr<Object>> _tokens;
};

// A phone registered with its carrier, with a ready SIM.
class KSTelephonyTestCase : public ::testing::Test {
protected:
    void SetUp() override {
        SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone");
        server = RadlTelephonyServer::sharedInstance();
        server->registrationInfo = registration(Radl::RegistrationStatusHome, Radl::RegistrationStatusHome);
        server->operatorName = "Halden";
        server->simStatus = std::string(Radl::SIMStatusReady);
    }

    static Value registration(std::string_view cell, std::string_view display, bool dueToSIMRemoval = false) {
        Value info{{std::string(Radl::KeyRegistrationStatus), Value(std::string(cell))},
                   {std::string(Radl::KeyDisplayStatus), Value(std::string(display))}};
        if (dueToSIMRemoval) {
            info.set(std::string(Radl::KeyChangeDueToSIMRemoval), Value(true));
        }
        return info;
    }

    // The manager, made and settled.
    std::shared_ptr<KSTelephonyManager> start() {
        manager = KSShellServices::current().telephony().telephonyManager();
        RunLoop::runUntilIdle();
        return manager;
    }

    // The server reports a new display and cell registration.
    void report(std::string_view status, bool dueToSIMRemoval = false) {
        server->registrationInfo = registration(status, status, dueToSIMRemoval);
        server->post(Radl::RegistrationDisplayStatusChanged, server->registrationInfo);
        RunLoop::runUntilIdle();
    }

    static bool logged(std::string_view fragment) {
        return !TestEnvironment::logs().recordsContaining(fragment).empty();
    }

    std::shared_ptr<RadlTelephonyServer> server;
    std::shared_ptr<KSTelephonyManager> manager;
};
