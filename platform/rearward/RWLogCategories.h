#pragma once

class Logger;

// The event server's log categories under the subsystem "com.orvane.rearward".
// The shell logs to the display and orientation categories too.
Logger& RWLogDisplay();
Logger& RWLogOrientationGlobal();
Logger& RWLogOrientationDevice();
Logger& RWLogOrientationClient();
Logger& RWLogBacklight();
Logger& RWLogProximity();
Logger& RWLogProcess();
