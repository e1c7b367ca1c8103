/*
 * Holds the program's capture settings in one record and groups them by signal, so that a listener
 * follows the setup, the shots, the watch folders, the device or the live mix. Most setters hand
 * their field and signal to StoreAndTell; clearing the crossbar routing compares and signals by
 * itself. A reset of the program state swaps in a fresh record.
 */
#include "model/capture_setup.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void CaptureSetup::SetSetupMode(quint8 mode) { StoreAndTell(*this, v_.SetupMode, mode, &CaptureSetup::setupChanged); }
void CaptureSetup::SetCameraSDK(quint8 sdk) { StoreAndTell(*this, v_.CameraSDK, sdk, &CaptureSetup::setupChanged); }
void CaptureSetup::SetMappedCameraCount(quint8 count)
{
    StoreAndTell(*this, v_.MappedCameraCount, count, &CaptureSetup::setupChanged);
}

void CaptureSetup::SetDSLRShotPending(bool pending)
{
    StoreAndTell(*this, v_.DSLRShotPending, pending, &CaptureSetup::shotChanged);
}

void CaptureSetup::SetRemoteShootState(quint8 state)
{
    StoreAndTell(*this, v_.RemoteShootState, state, &CaptureSetup::shotChanged);
}

void CaptureSetup::SetDscPreviewGrab(bool grab)
{
    StoreAndTell(*this, v_.DscPreviewGrab, grab, &CaptureSetup::shotChanged);
}

void CaptureSetup::SetDscPreviewAv(qint32 index)
{
    StoreAndTell(*this, v_.DscPreviewAv, index, &CaptureSetup::shotChanged);
}

void CaptureSetup::SetDscPreviewTv(qint32 index)
{
    StoreAndTell(*this, v_.DscPreviewTv, index, &CaptureSetup::shotChanged);
}

// Keeps only the pointer: nothing here deletes a monitor, so whoever does must also set its entry
// to nullptr. The index must be 0..3, as the array access is unchecked.
void CaptureSetup::SetWatchFolder(int i, TWatchFolder* folder)
{
    StoreAndTell(*this, v_.WatchFolders[size_t(i)], folder, &CaptureSetup::watchFoldersChanged);
}

void CaptureSetup::SetCaptureDevice(qint32 device)
{
    StoreAndTell(*this, v_.CaptureDevice, device, &CaptureSetup::deviceChanged);
}

void CaptureSetup::SetCurrentDeviceName(const QString& name)
{
    StoreAndTell(*this, v_.CurrentDeviceName, name, &CaptureSetup::deviceChanged);
}

// The slot is not checked; it must be 0..CrossbarSlots - 1.
void CaptureSetup::SetCrossbarSelection(int slot, qint32 input)
{
    StoreAndTell(*this, v_.CrossbarSelection[size_t(slot)], input, &CaptureSetup::deviceChanged);
}

void CaptureSetup::SetCrossbarSelection2(int slot, qint32 output)
{
    StoreAndTell(*this, v_.CrossbarSelection2[size_t(slot)], output, &CaptureSetup::deviceChanged);
}

// Clears both arrays with a single signal, and stays silent when every entry is already -1. After
// Reset the entries are 0, so the first call then does store and signal.
void CaptureSetup::ClearCrossbarSelections()
{
    std::array<qint32, CrossbarSlots> none;
    none.fill(-1);
    if (v_.CrossbarSelection == none && v_.CrossbarSelection2 == none)
        return;
    // Both arrays are stored before the signal, so a listener never sees only one of them cleared.
    v_.CrossbarSelection = v_.CrossbarSelection2 = none;
    Q_EMIT deviceChanged();
}

void CaptureSetup::SetDvVcrMode(bool on) { StoreAndTell(*this, v_.DvVcrMode, on, &CaptureSetup::deviceChanged); }

void CaptureSetup::SetVideoInputPagesAvailable(bool available)
{
    StoreAndTell(*this, v_.VideoInputPagesAvailable, available, &CaptureSetup::deviceChanged);
}

void CaptureSetup::SetLiveMixOn(bool on) { StoreAndTell(*this, v_.LiveMixOn, on, &CaptureSetup::liveMixChanged); }

// Pointers to running monitors are dropped, not deleted.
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
