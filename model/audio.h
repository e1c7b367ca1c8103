#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace model {

// The audio track of the current sequence: its WAV, its length in frames, how it is synchronised with the
// frames and the frame at the play position.
class Audio : public QObject {
    Q_OBJECT
public:
    const QString& AudioFile() const { return v_.AudioFile; }      // the WAV's file name without folder
    const QString& AudioFolder() const { return v_.AudioFolder; }  // its folder, with "/"
    qint64 AudioFrameCount() const { return v_.AudioFrameCount; }  // length of the track in frames
    bool AudioOpened() const { return v_.AudioOpened; }            // the last open of the track succeeded
    void SetAudioFile(const QString& file);
    void SetAudioFolder(const QString& folder);
    void SetAudioFrameCount(qint64 count);
    void SetAudioOpened(bool opened);

    qint32 AudioSyncOffset() const { return v_.AudioSyncOffset; }  // audio frame = sequence frame index + this
    void SetAudioSyncOffset(qint32 offset);

    qint64 CurrentAudioFrame() const { return v_.CurrentAudioFrame; }  // audio frame at the play position
    void SetCurrentAudioFrame(qint64 frame);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    // AudioFile, AudioFolder, AudioFrameCount or AudioOpened.
    void trackChanged();
    void syncChanged();
    void positionChanged();

private:
    struct Values {
        QString AudioFile;
        QString AudioFolder;
        qint64 AudioFrameCount = 0;
        bool AudioOpened = false;
        qint32 AudioSyncOffset = 0;
        qint64 CurrentAudioFrame = 0;
    };
    Values v_;
};

// The program's audio track.
Audio& audio();

}  // namespace model
