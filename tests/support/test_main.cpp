#include "platform/delay.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace testkit {
void InstallIsolation();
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
