#include "model/progress.h"

#include "model/frame_list.h"
#include "model/program_state.h"

namespace model {

void Progress::SetActionRunning(bool running)
{
    const bool stopping = actionRunning_ && !running;
    actionRunning_ = running;
    if (stopping)
        Q_EMIT stopped();
}

void Progress::Show(const QString& action, const QString& info, bool force, int max)
{
    // Set even when nothing is shown, so that a loop testing the flag does not stop at once.
    actionRunning_ = true;
    const qint32 frames = model::frames().FrameListCount();
    if (force || frames <= 0 || frames >= 300)
        Q_EMIT showRequested(action, info, max);
}

void Progress::SetPosition(int position)
{
    Q_EMIT positionRequested(position);
}

void Progress::SetInfo(const QString& info)
{
    Q_EMIT infoRequested(info);
}

void Progress::Hide()
{
    Q_EMIT hideRequested();
}

namespace {
Progress TheProgress;
const bool ResetRegistered = (OnResetProgramState([] { TheProgress.Reset(); }), true);
}  // namespace

Progress& progress()
{
    return TheProgress;
}

}  // namespace model
