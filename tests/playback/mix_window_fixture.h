#pragma once

#include "playback/mix_window.h"
#include "tests/support/program_fixture.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

namespace testkit {

// The whole program started in-process with a small capture size and a folder of frames, the mix window
// at hand.
class MixWindowFixture : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a solid picture to folder + name (sub-folders made as needed).
    void WriteFrame(const QString& name, QColor color, QSize size = {40, 30});
    // A sequence of frames held as the frame list says, the current frame on the last.
    void Frames(const QStringList& list);
    static bool Near(QRgb a, QColor b);
    QRgb Shown(int x = 20, int y = 15) const;

    Tf_windowMIX* mix = nullptr;
    QString folder;
};

}  // namespace testkit
