#include "platform/delay.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace testkit {
void InstallIsolation();
}

// libgphoto2 keeps what its driver modules allocate when they load, and its USB scan keeps libusb's device
// list; neither is ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libusb-1.0\nleak:libgphoto2\nleak:_dl_init\n";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zoetrix");
    platform::SetDelayScale(0);
    testkit::InstallIsolation();
    return RUN_ALL_TESTS();
}
