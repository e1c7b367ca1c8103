/*
 * Keeps the program's audio track in one record; each setter passes its field, the new value and
 * the signal for that group of values to StoreAndTell.
 */
#include "model/audio.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void Audio::SetAudioFile(const QString& file) { StoreAndTell(*this, v_.AudioFile, file, &Audio::trackChanged); }
void Audio::SetAudioFolder(const QString& folder) { StoreAndTell(*this, v_.AudioFolder, folder, &Audio::trackChanged); }
void Audio::SetAudioFrameCount(qint64 count) { StoreAndTell(*this, v_.AudioFrameCount, count, &Audio::trackChanged); }
void Audio::SetAudioOpened(bool opened) { StoreAndTell(*this, v_.AudioOpened, opened, &Audio::trackChanged); }

void Audio::SetAudioSyncOffset(qint32 offset)
{
    StoreAndTell(*this, v_.AudioSyncOffset, offset, &Audio::syncChanged);
}

void Audio::SetCurrentAudioFrame(qint64 frame)
{
    StoreAndTell(*this, v_.CurrentAudioFrame, frame, &Audio::positionChanged);
}

// Replacing the whole record also covers fields added to Values later, provided they have a
// default there.
void Audio::Reset()
{
    v_ = Values{};
}

namespace {
// Defined before the registration below, whose callback uses it: objects in one file are
// initialised in order.
Audio TheAudio;
// A reset of the program state resets the audio track with it.
const bool ResetRegistered = (OnResetProgramState([] { TheAudio.Reset(); }), true);
}  // namespace

Audio& audio()
{
    return TheAudio;
}

}  // namespace model
