#pragma once

#include "capture/current_source.h"
#include "core/evf_preset.h"

#include <QString>
#include <QStringList>
#include <optional>

// What an export reads of the program around it: the X-Sequencer's bin and variant, the capture source, the
// sound track, the live view's corrections and the exposures; and the memory of the RAM player. app/ serves it.
class ExportHost {
public:
    virtual ~ExportHost() = default;

    // The current stream's source, the empty one while none is set up.
    virtual TCurrSeq CurrentSource() const = 0;
    // The X-Sequencer's bin and variant ("Initial" each without it).
    virtual QString CurrentBinName() const = 0;
    virtual QString CurrentVariantName() const = 0;
    // A sound track is open for playing.
    virtual bool SoundTrackOpen() const = 0;
    // The live view's gain (on or off) and its values; nothing without the live-view gain window.
    struct LiveViewGain {
        bool on = false;
        evfpreset::Preset values;
    };
    virtual std::optional<LiveViewGain> LiveViewCorrection() const = 0;
    // The first exposure's folder, empty without an exposure.
    virtual QString FirstExposureFolder() const = 0;

    // The RAM player in use stops and lets its frames go, so that the export has the memory.
    virtual void ReleaseRamPlayer() = 0;
};

ExportHost& exportHost();
