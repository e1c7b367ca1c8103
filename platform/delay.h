#pragma once

namespace platform {

// Every fixed wait of the program goes through here. The scale multiplies each wait;
// tests set it to 0 so that waits only pump pending events.
void SetDelayScale(double scale);
double DelayScale();

// Waits ms (times the scale) while processing the application's pending events.
void Delay(int ms);

// Processes all pending events of the application once.
void ProcessPendingEvents();

}  // namespace platform
