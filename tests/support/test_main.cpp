#include "platform/delay.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace testkit {
void InstallIsolation();
}

// Leaks inside libraries, none ours to free: libgphoto2 keeps what its driver modules allocate when they
// load, its USB scan keeps libusb's device list, and SANE's test backend can lose a reader buffer when a
// scan is cancelled.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libusb-1.0\nleak:libgphoto2\nleak:_dl_init\nleak:libsane-test.so\n";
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
