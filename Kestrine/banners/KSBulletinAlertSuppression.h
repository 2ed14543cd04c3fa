#pragma once

#include "tidings/TDBulletin.h"

#include <functional>
#include <set>
#include <string>

class NCNotificationRequest;

// Whether the application in front holds back an alert: never while its
// main scene is occluded or when no application is in front; else when the
// alert is of its own section and asks to be held back while its application
// is active, or when the application is in one of the alert's suppression
// contexts for the alert's section or, failing that, its parent section.
// Main thread.
bool KSFrontApplicationSuppressesAlert(bool suppressesAlertsWhenAppIsActive,
                                       const std::set<std::string>& alertSuppressionContexts,
                                       const std::string& sectionIdentifier,
                                       const std::string& parentSectionIdentifier);

// The same question for a notification request.
bool ks_shouldSuppressAlert(const NCNotificationRequest& request);

// The same question for a bulletin, unless a handler is installed (tests
// stand in for the application in front that way).
bool KSBulletinShouldSuppressAlertForBulletin(const TDBulletin& bulletin);
void KSSetBulletinAlertSuppressionHandler(std::function<bool(const TDBulletin&)> handler);
