#pragma once

#include <functional>

class QObject;

namespace platform {

// Every fixed wait of the program goes through here. The scale multiplies each wait;
// tests set it to 0 so that waits only pump pending events.
void SetDelayScale(double scale);
double DelayScale();

// Waits ms (times the scale) while processing the application's pending events.
void Delay(int ms);

// The rest of a step after a wait of ms (times the scale): then runs from the event loop on context's
// thread (not at all once context is gone), so nothing runs in the middle of the step; with the waits
// scaled to 0 it runs at once.
void After(int ms, const QObject* context, std::function<void()> then);

// As After, but always from the event loop, the waits scaled to 0 included: what is already queued (a
// device's messages) is handled before then runs.
void AfterQueued(int ms, const QObject* context, std::function<void()> then);

// Sleeps ms (times the scale) and processes nothing: what arrives meanwhile is handled afterwards.
void Sleep(int ms);

// Sleeps like Sleep, in short slices, and ends early once stop() is true: a pause inside a worker
// thread's hand-over that must not outlast the thread being told to end.
void SleepUnless(int ms, const std::function<bool()>& stop);

// Processes all pending events of the application once; with maxMs, goes on while events keep coming,
// at most that long.
void ProcessPendingEvents(int maxMs = 0);

// True while one of the above pumps events: the step that waits has not finished, so a command from
// outside (the socket, the serial port, the switch box) arriving now must not start in its middle.
bool Waiting();

// Tests: runs inside every pump, where an event from outside would be delivered; empty removes it.
void SetWaitHook(std::function<void()> hook);

}  // namespace platform
