#pragma once

// Starts the cellular alerts: class-0 messages, USSD sessions, network
// reselection and mobility management, and the SIM lock manager. Once, at
// start-up, after the telephony manager exists.
void KSRegisterForTelephonyAlerts();
