#include "platform/tone_output.h"

#include "platform/delay.h"

namespace platform {

namespace {
// Placeholder until the sound output lands: silent, but takes the tone's time.
class SilentTones final : public ToneOutput {
public:
    void playTone(int, int ms) override { Delay(ms); }
};
}  // namespace

ToneOutput& ToneOutput::real()
{
    static SilentTones service;
    return service;
}

}  // namespace platform
