#pragma once

// Starts, once per process, the client that turns the car display's buttons
// into system gestures: a long press of the car's back key, and its end-call
// key, go to the current car screen controller. Called by the application
// object during start-up; main thread only.
void KSStartHIDButtonSystemGestures();
