/*
 * Checks that libavdevice enters the process, and its input formats become findable, only through
 * the registering call.
 */
#include "platform/device_inputs.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <link.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

bool DeviceLibraryLoaded()
{
    // The walk over loaded objects stops at the first non-zero return and passes it on, so 0 means
    // no name matched.
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, "libavdevice") ? 1 : 0;
               },
               nullptr) != 0;
}

// The device library is no part of start-up: it comes in with the first device opened.
TEST(DeviceInputs, TheDeviceLibraryIsLoadedOnlyWhenFirstAskedFor)
{
    // Holds only if nothing earlier in this process has loaded the library.
    EXPECT_FALSE(DeviceLibraryLoaded());
    EXPECT_EQ(av_find_input_format("lavfi"), nullptr);
    EXPECT_EQ(platform::RegisterDeviceInputs(), QString());
    EXPECT_TRUE(DeviceLibraryLoaded());
    EXPECT_NE(av_find_input_format("lavfi"), nullptr);
    EXPECT_NE(av_find_input_format("video4linux2"), nullptr);
    EXPECT_EQ(platform::RegisterDeviceInputs(), QString()) << "a second call registers nothing again";
}

}  // namespace
