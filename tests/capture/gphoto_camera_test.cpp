#include "capture/gphoto_camera.h"
#include "capture/simulated_camera.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace stillcam;

// A loopback port nobody listens on.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class Env {
public:
    Env(const char* name, const QString& value) : name_(name) { qputenv(name, value.toUtf8()); }
    ~Env() { qunsetenv(name_); }

private:
    const char* name_;
};

TEST(GPhotoCamera, PtpIpPortsAreReadFromTheVariable)
{
    const auto ports = gphotocam::ParsePtpIpPorts("127.0.0.1:15740; camera.local:1234 ;nohost;:80;h:0;h:70000;"
                                                  "bad/host:5;h:x;10.0.0.2:99");
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].path.toStdString(), "ptpip:127.0.0.1:15740");
    EXPECT_EQ(ports[0].model.toStdString(), "PTP/IP Camera");
    EXPECT_EQ(ports[1].path.toStdString(), "ptpip:camera.local:1234");
    EXPECT_EQ(ports[2].path.toStdString(), "ptpip:10.0.0.2:99");
    EXPECT_TRUE(gphotocam::ParsePtpIpPorts("").empty());
}

TEST(GPhotoCamera, RealBodiesStandAsideWhileSimulatedOnesAreConfigured)
{
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", "127.0.0.1:" + QString::number(ClosedPort()));
    {
        Env simulated("ZOETRIX_STILL_CAMERAS", "Sim=canon:testsrc=size=64x48");
        EXPECT_TRUE(gphotocam::Backend()->List().empty());
    }
    // Without simulated bodies the same backend lists the configured port.
    const auto listed = gphotocam::Backend()->List();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front()->Info().description.toStdString(), "PTP/IP Camera");
}

TEST(GPhotoCamera, ABodyThatCannotBeReachedIsReportedGone)
{
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", "127.0.0.1:" + QString::number(ClosedPort()));
    const auto listed = gphotocam::Backend()->List();
    ASSERT_FALSE(listed.empty());
    const auto& body = listed.front();
    EXPECT_EQ(body->OpenSession(), ErrDisconnected);
    qint64 value = 0;
    EXPECT_EQ(body->GetProperty(kAv, value), ErrDisconnected);
    EXPECT_EQ(body->SendCommand(kTakePicture, 0), ErrDisconnected);
    EXPECT_EQ(body->CloseSession(), Ok);
}

}  // namespace
