#pragma once

class Logger;

// The event server's log of hardware input: buttons, switches, touches, event
// focus and the user-event timer.
Logger& RWSLogHID();
