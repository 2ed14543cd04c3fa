#pragma once

#include "tidings/TDBulletin.h"

#include <functional>

// Whether the front application suppresses the alert of a bulletin (it
// shows the bulletin's section itself). The bulletin window controller
// installs the answer; until it does, nothing is suppressed. Main thread.
bool KSBulletinShouldSuppressAlertForBulletin(const TDBulletin& bulletin);
void KSSetBulletinAlertSuppressionHandler(std::function<bool(const TDBulletin&)> handler);
