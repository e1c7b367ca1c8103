#include "capture/gphoto_camera.h"
#include "core/tiff_codec.h"
#include "core/wmf_codec.h"
#include "platform/bound_routines.h"
#include "platform/dv_transport.h"
#include "platform/keyboard.h"
#include "tests/core/file_builders.h"
#include "tests/support/xvfb.h"

#include <QImage>
#include <link.h>

#include <cstring>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

bool Loaded(const char* library)
{
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* name) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(name)) ? 1 : 0;
               },
               const_cast<char*>(library)) != 0;
}

// Each library comes in with the first call of its routines, and the call reaches them.
struct LateLibrary {
    const char* name;
    const char* library;
    std::function<void()> firstUse;
    friend void PrintTo(const LateLibrary& late, std::ostream* out) { *out << late.library; }
};

class LateLibraries : public testing::TestWithParam<LateLibrary> {};

TEST_P(LateLibraries, AreLoadedByTheirFirstUse)
{
    const LateLibrary& late = GetParam();
    EXPECT_FALSE(Loaded(late.library)) << late.library << " is loaded before its first use";
    late.firstUse();
    EXPECT_TRUE(Loaded(late.library)) << late.library;
}

INSTANTIATE_TEST_SUITE_P(
    Platform, LateLibraries,
    testing::Values(
        LateLibrary{"Tiff", "/libtiff.so",
                    [] {
                        QImage picture(3, 2, QImage::Format_RGB32);
                        picture.fill(qRgb(10, 20, 30));
                        QByteArray bytes;
                        ASSERT_TRUE(imagecodec::EncodeTiff(picture, bytes).ok());
                        QImage back;
                        ASSERT_TRUE(imagecodec::DecodeTiff(bytes, back).ok());
                        EXPECT_EQ(back.size(), QSize(3, 2));
                        EXPECT_EQ(back.pixel(2, 1), qRgb(10, 20, 30));
                    }},
        LateLibrary{"Metafile", "/libwmf",
                    [] {
                        filebuilders::Metafile drawing;  // a rectangle on a frame of one inch
                        drawing.Record(0x041B, {50, 50, 10, 10});
                        drawing.Record(0x0000, {});
                        QImage picture;
                        ASSERT_TRUE(imagecodec::DecodeWmf(drawing.Bytes(96, 96, 96, 0), picture).ok());
                        EXPECT_EQ(picture.size(), QSize(96, 96));
                    }},
        LateLibrary{"FireWire", "/libavc1394.so",
                    [] {
                        QString error;
                        // No IEEE 1394 bus here: the library answers that there is no device.
                        EXPECT_EQ(dvtransport::OpenTransport("DV", &error), nullptr);
                        EXPECT_EQ(error.toStdString(), "no device");
                    }},
        LateLibrary{"Camera", "/libgphoto2.so",
                    [] {
                        // A port no body answers on: listed from the variable, found by no driver.
                        qunsetenv("ZOETRIX_STILL_CAMERAS");
                        qputenv("ZOETRIX_GPHOTO_PTPIP", "127.0.0.1:9");
                        const stillcam::CameraList cameras = gphotocam::Backend()->List();
                        ASSERT_EQ(cameras.size(), 1u);
                        EXPECT_EQ(cameras.front()->Info().port.toStdString(), "ptpip:127.0.0.1:9");
                    }}),
    [](const testing::TestParamInfo<LateLibrary>& info) { return std::string(info.param.name); });

// Opening the display and reading Caps Lock need no XTest; the first key sent loads it.
TEST(LateLibraries, TheKeyboardLoadsXTestAtTheFirstKeySent)
{
    testkit::Xvfb xvfb;
    ASSERT_TRUE(xvfb.running());
    const auto keyboard = platform::Keyboard::forX11Display(xvfb.display());
    ASSERT_TRUE(keyboard->capsLock().has_value());
    EXPECT_FALSE(Loaded("/libXtst.so"));
    const auto key = keyboard->keyForChar(QChar(u'a'));
    ASSERT_TRUE(key.has_value());
    keyboard->sendKeyCode(key->keyCode, true);
    keyboard->sendKeyCode(key->keyCode, false);
    EXPECT_TRUE(Loaded("/libXtst.so"));
}

// A library or routine missing at the first use ends the program with a message that names it.
TEST(LateLibrariesDeathTest, AMissingLibraryOrRoutineEndsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* soname;
        const char* routine;
        const char* message;
    };
    const Case cases[] = {
        {"libzoetrix-absent.so.1", "inflate", "Cannot load the picture library libzoetrix-absent.so.1"},
        {"libz.so.1", "zoetrix_absent_routine", "The picture libraries have no routine zoetrix_absent_routine"},
    };
    for (const Case& c : cases) {
        const char* sonames[] = {c.soname};
        const char* names[] = {c.routine};
        void* routines[1] = {};
        EXPECT_DEATH(platform::BindRoutines(sonames, names, "picture", routines), c.message) << c.soname;
    }
}

}  // namespace
