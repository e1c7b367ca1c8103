/*
 * Checks the setters of the capture setup through one table: a row holds a value's name, the
 * signal of its group, a call that changes it and a test that tells whether the change is there.
 * One loop takes the rows through the program's shared CaptureSetup, setting the value twice,
 * resetting it and counting the signals on the way. A new setter is covered by a new row, provided
 * its value differs from the one a reset gives.
 */
#include "model/capture_setup.h"
#include "model/program_state.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using model::CaptureSetup;

class CaptureSetupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    // The reference is bound when the fixture is built, before SetUp runs, so a reset has to
    // restore the values inside this same object; replacing the object would leave the tests with
    // a dangling reference.
    CaptureSetup& setup = model::captureSetup();
};

// Each value tells its group once when it changes and not when it is set to what it holds; a reset
// restores the first values without telling anyone.
TEST_F(CaptureSetupTest, EachSetterTellsItsGroupOnlyOfARealChange)
{
    // Compared, never followed.
    TWatchFolder* const monitor = reinterpret_cast<TWatchFolder*>(quintptr(0x10));
    // The changed test must be false on a setup just reset, because the loop asks it again after
    // Reset. That is why the live mix row turns the mix off: it starts switched on.
    const struct {
        const char* name;
        void (CaptureSetup::*signal)();
        std::function<void(CaptureSetup&)> set;
        std::function<bool(const CaptureSetup&)> changed;
    } cases[] = {
        {"setup mode", &CaptureSetup::setupChanged, [](CaptureSetup& s) { s.SetSetupMode(5); },
         [](const CaptureSetup& s) { return s.SetupMode() == 5; }},
        {"camera library", &CaptureSetup::setupChanged, [](CaptureSetup& s) { s.SetCameraSDK(2); },
         [](const CaptureSetup& s) { return s.CameraSDK() == 2; }},
        {"mapped cameras", &CaptureSetup::setupChanged, [](CaptureSetup& s) { s.SetMappedCameraCount(3); },
         [](const CaptureSetup& s) { return s.MappedCameraCount() == 3; }},
        {"shot pending", &CaptureSetup::shotChanged, [](CaptureSetup& s) { s.SetDSLRShotPending(true); },
         [](const CaptureSetup& s) { return s.DSLRShotPending(); }},
        {"series", &CaptureSetup::shotChanged, [](CaptureSetup& s) { s.SetRemoteShootState(2); },
         [](const CaptureSetup& s) { return s.RemoteShootState() == 2; }},
        {"preview grab", &CaptureSetup::shotChanged, [](CaptureSetup& s) { s.SetDscPreviewGrab(true); },
         [](const CaptureSetup& s) { return s.DscPreviewGrab(); }},
        {"preview Av", &CaptureSetup::shotChanged, [](CaptureSetup& s) { s.SetDscPreviewAv(4); },
         [](const CaptureSetup& s) { return s.DscPreviewAv() == 4; }},
        {"preview Tv", &CaptureSetup::shotChanged, [](CaptureSetup& s) { s.SetDscPreviewTv(6); },
         [](const CaptureSetup& s) { return s.DscPreviewTv() == 6; }},
        {"monitor", &CaptureSetup::watchFoldersChanged, [monitor](CaptureSetup& s) { s.SetWatchFolder(2, monitor); },
         [monitor](const CaptureSetup& s) { return s.WatchFolders(2) == monitor && s.WatchFolders()[2] == monitor; }},
        {"device", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.SetCaptureDevice(-1); },
         [](const CaptureSetup& s) { return s.CaptureDevice() == -1; }},
        {"device name", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.SetCurrentDeviceName("Cam A"); },
         [](const CaptureSetup& s) { return s.CurrentDeviceName() == "Cam A"; }},
        {"crossbar input", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.SetCrossbarSelection(10, 2); },
         [](const CaptureSetup& s) { return s.CrossbarSelection(10) == 2 && s.CrossbarSelection2(10) == 0; }},
        {"crossbar output", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.SetCrossbarSelection2(0, 5); },
         [](const CaptureSetup& s) { return s.CrossbarSelection2(0) == 5 && s.CrossbarSelection(0) == 0; }},
        {"crossbars forgotten", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.ClearCrossbarSelections(); },
         [](const CaptureSetup& s) {
             // Forgotten means -1 in both tables of a slot. A reset leaves 0 instead, as the two
             // crossbar rows above show, so the two states can be told apart.
             for (int slot = 0; slot < CaptureSetup::CrossbarSlots; ++slot)
                 if (s.CrossbarSelection(slot) != -1 || s.CrossbarSelection2(slot) != -1)
                     return false;
             return true;
         }},
        {"DV camcorder", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.SetDvVcrMode(true); },
         [](const CaptureSetup& s) { return s.DvVcrMode(); }},
        {"input pages", &CaptureSetup::deviceChanged, [](CaptureSetup& s) { s.SetVideoInputPagesAvailable(true); },
         [](const CaptureSetup& s) { return s.VideoInputPagesAvailable(); }},
        {"live mix", &CaptureSetup::liveMixChanged, [](CaptureSetup& s) { s.SetLiveMixOn(false); },
         [](const CaptureSetup& s) { return !s.LiveMixOn(); }},
    };
    for (const auto& c : cases) {
        // A new spy for each row starts at zero and hears that row's signal only, so signals sent
        // for earlier rows are not counted here.
        QSignalSpy spy(&setup, c.signal);
        c.set(setup);
        EXPECT_TRUE(c.changed(setup)) << c.name;
        c.set(setup);
        EXPECT_EQ(spy.count(), 1) << c.name;
        // The rows share one object, so the reset also keeps a value set by one row from reaching
        // the next.
        setup.Reset();
        EXPECT_FALSE(c.changed(setup)) << c.name;
        EXPECT_EQ(spy.count(), 1) << c.name << ": the reset told";
    }
}

}  // namespace
