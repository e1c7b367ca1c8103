#include "model/capture_setup.h"

#include "model/program_state.h"

namespace model {

template <class T>
void CaptureSetup::Set(T& member, const T& value, void (CaptureSetup::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
}

void CaptureSetup::SetSetupMode(quint8 mode) { Set(v_.SetupMode, mode, &CaptureSetup::setupChanged); }
void CaptureSetup::SetCameraSDK(quint8 sdk) { Set(v_.CameraSDK, sdk, &CaptureSetup::setupChanged); }
void CaptureSetup::SetMappedCameraCount(quint8 count) { Set(v_.MappedCameraCount, count, &CaptureSetup::setupChanged); }

void CaptureSetup::SetDSLRShotPending(bool pending) { Set(v_.DSLRShotPending, pending, &CaptureSetup::shotChanged); }
void CaptureSetup::SetRemoteShootState(quint8 state) { Set(v_.RemoteShootState, state, &CaptureSetup::shotChanged); }
void CaptureSetup::SetDscPreviewGrab(bool grab) { Set(v_.DscPreviewGrab, grab, &CaptureSetup::shotChanged); }
void CaptureSetup::SetDscPreviewAv(qint32 index) { Set(v_.DscPreviewAv, index, &CaptureSetup::shotChanged); }
void CaptureSetup::SetDscPreviewTv(qint32 index) { Set(v_.DscPreviewTv, index, &CaptureSetup::shotChanged); }

void CaptureSetup::SetWatchFolder(int i, TWatchFolder* folder)
{
    Set(v_.WatchFolders[size_t(i)], folder, &CaptureSetup::watchFoldersChanged);
}

void CaptureSetup::SetCaptureDevice(qint32 device) { Set(v_.CaptureDevice, device, &CaptureSetup::deviceChanged); }

void CaptureSetup::SetCurrentDeviceName(const QString& name)
{
    Set(v_.CurrentDeviceName, name, &CaptureSetup::deviceChanged);
}

void CaptureSetup::SetCrossbarSelection(int slot, qint32 input)
{
    Set(v_.CrossbarSelection[size_t(slot)], input, &CaptureSetup::deviceChanged);
}

void CaptureSetup::SetCrossbarSelection2(int slot, qint32 output)
{
    Set(v_.CrossbarSelection2[size_t(slot)], output, &CaptureSetup::deviceChanged);
}

void CaptureSetup::ClearCrossbarSelections()
{
    std::array<qint32, CrossbarSlots> none;
    none.fill(-1);
    if (v_.CrossbarSelection == none && v_.CrossbarSelection2 == none)
        return;
    v_.CrossbarSelection = v_.CrossbarSelection2 = none;
    Q_EMIT deviceChanged();
}

void CaptureSetup::SetDvVcrMode(bool on) { Set(v_.DvVcrMode, on, &CaptureSetup::deviceChanged); }

void CaptureSetup::SetVideoInputPagesAvailable(bool available)
{
    Set(v_.VideoInputPagesAvailable, available, &CaptureSetup::deviceChanged);
}

void CaptureSetup::SetLiveMixOn(bool on) { Set(v_.LiveMixOn, on, &CaptureSetup::liveMixChanged); }

void CaptureSetup::Reset()
{
    v_ = Values{};
}

namespace {
CaptureSetup TheCaptureSetup;
// A reset of the program state resets the capture setup with it.
const bool ResetRegistered = (OnResetProgramState([] { TheCaptureSetup.Reset(); }), true);
}  // namespace

CaptureSetup& captureSetup()
{
    return TheCaptureSetup;
}

}  // namespace model
