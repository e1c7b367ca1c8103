/*
 * Drives the still-camera controller through connecting, properties, shutter, downloads and live
 * view, and checks its naming rules as plain functions. Most fixture tests set up one simulated
 * body through an environment variable, connect a controller to it and read the messages it posts
 * into a shared vector; a picture is taken first, and the item in its message is then handed to
 * the download. Faults are switched on by rewriting the body's control file between those steps.
 * The shutter test registers its own recording body instead, because it compares the exact order
 * of commands.
 */
#include "capture/camera_session.h"
#include "capture/simulated_camera.h"
#include "core/jpeg_codec.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace stillcam;

// A body that records the commands it is sent and refuses what a test tells it to.
class RecordingCamera final : public Camera {
public:
    QStringList calls;
    // Answer given to a shutter press; with anything but Ok the controller has to find another way
    // to take the picture.
    Error pressResult = Ok;
    quint32 subType = 1;

    DeviceInfo Info() const override { return {"rec", "Recorder", subType}; }
    Error OpenSession() override { return Ok; }
    Error CloseSession() override { return Ok; }
    void SetEventSink(EventSink) override {}
    Error GetProperty(quint32, qint64&) override { return ErrUnsupported; }
    Error GetStringProperty(quint32, QString&) override { return ErrUnsupported; }
    Error SetProperty(quint32 id, quint32 value) override
    {
        calls << QString("set %1=%2").arg(id, 0, 16).arg(value);
        return Ok;
    }
    Error SetStringProperty(quint32, const QString&) override { return Ok; }
    Error SetPointProperty(quint32, qint32, qint32) override { return Ok; }
    Error GetPropertyDesc(quint32, PropertyDesc&) override { return ErrUnsupported; }
    Error SendStatusCommand(quint32 command) override
    {
        // Anything other than kUILock is recorded as "unlock", so the text tells only these two
        // apart.
        calls << (command == kUILock ? "lock" : "unlock");
        return Ok;
    }
    Error SendCommand(quint32 command, quint32 parameter) override
    {
        calls << QString("cmd %1,%2").arg(command, 0, 16).arg(parameter, 0, 16);
        // Only a real press gets the configured answer. Letting the button go is still accepted
        // after a refused press, so a test sees the press fail and nothing else.
        return command == kPressShutterButton && parameter != kShutterOff ? pressResult : Ok;
    }
    Error SetCapacity(qint64, qint32, bool) override
    {
        calls << "capacity";
        return Ok;
    }
    Error GetDirectoryItemInfo(const DirectoryItem&, DirectoryItemInfo&) override { return ErrInternal; }
    Error Download(const DirectoryItem&, const QString&, const Progress&) override { return ErrInternal; }
    Error DownloadComplete(const DirectoryItem&) override { return Ok; }
    Error DownloadEvfImage(EvfFrame&) override { return ErrObjectNotReady; }
};

class OneBody final : public Backend {
public:
    // Shared with the test, which sets the answers before registering the backend and reads the
    // recorded calls afterwards from the same object that List hands out.
    std::shared_ptr<RecordingCamera> body = std::make_shared<RecordingCamera>();
    CameraList List() override { return {body}; }
};

const char* kGraph = "testsrc2=size=96x64:rate=25";

class CameraSession : public testing::Test {
protected:
    void SetUp() override
    {
        simcam::Reset();
        // Backends are process-wide, so one registered by another test has to go before the
        // simulated body is configured, and again in TearDown.
        ClearBackends();
        qputenv("ZOETRIX_STILL_CAMERAS", QByteArray("Body=canon:") + kGraph);
        control = testkit::TestFolder() + "control/";
        QDir().mkpath(control);
        qputenv("ZOETRIX_STILL_CAMERA_CONTROL", control.toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("ZOETRIX_STILL_CAMERAS");
        qunsetenv("ZOETRIX_STILL_CAMERA_CONTROL");
        ClearBackends();
        simcam::Reset();
    }
    // Replaces the whole control file of the named body, so each call cancels the faults set by
    // the one before; an empty text returns it to normal behaviour.
    void Tell(const QString& body, const QString& text)
    {
        QFile file(control + simcam::ControlFileName(body));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // A connected controller whose posted messages land in `posted`.
    std::unique_ptr<TAppMaster> Connect(int index = 0)
    {
        // The callback writes into this fixture's vector, so the controller must not outlive the
        // fixture. Tests keep it in a local variable, which is destroyed before TearDown runs.
        auto master = std::make_unique<TAppMaster>([this](const TCameraMessage& m) { posted.push_back(m); }, index);
        master->SetEventHandlers();
        master->OpenSession();
        master->SetSaveToHost();
        // A fixed clock makes file names predictable: 9:30:15 becomes "093015" in each name, and
        // two pictures taken in a row fall in the same second.
        master->Clock = [] { return QTime(9, 30, 15); };
        return master;
    }

    QString control;
    std::vector<TCameraMessage> posted;
};

TEST(CameraSessionRules, TargetNames)
{
    using appmaster::DownloadPlan;
    struct Case {
        DownloadPlan plan;
        const char* downloadName;
        const char* target;
    };
    // The second plan number is zero-based in the name: 0 gives "f1_" and 2 gives "f3_". With a
    // sequence running, the count 11 becomes 12, padded to four digits as "0012", and an
    // underscore separates it from a name that itself ends in a digit, so "shot1" gives
    // "shot1_0012" but "shotA" gives "shota0012". The results are in lower case, and an empty one
    // means that no file is to be written.
    const Case cases[] = {
        {{1, 0, 0, 0, 0, "", 0, 4}, "release093015.CR2", "f1_release093015.cr2"},
        {{1, 2, 0, 0, 0, "", 0, 4}, "release093015.JPG", "f3_release093015.jpg"},
        {{2, 0, 0, 0, 0, "", 0, 4}, "DSC_0001.NEF", "f1_093015dsc_0001.nef"},
        {{1, 0, 1, 1, 3, "shot1", 11, 4}, "release093015.CR2", "shot1_0012.cr2"},
        {{1, 0, 1, 1, 3, "shotA", 11, 4}, "release093015.CR2", "shota0012.cr2"},
        {{1, 0, 1, 3, 3, "shot1", 11, 4}, "release093015.CR2", "f1_release093015.cr2"},  // the last row
        {{1, 0, 1, 1, 3, "../up", 11, 4}, "release093015.JPG", "up0012.jpg"},  // the name stays in the folder
        {{1, 0, 2, 1, 3, "shot1", 11, 4}, "release093015.CR2", ""},             // stop requested
    };
    for (const Case& c : cases)
        EXPECT_EQ(appmaster::TargetName(c.plan, c.downloadName, "093015").toStdString(), c.target)
            << c.downloadName << " " << c.plan.sequenceName.toStdString();
}

TEST(CameraSessionRules, CameraFileNamesAreBoundedAndFileSafe)
{
    struct Case {
        QString reported;
        const char* safe;
    };
    // Both slash and backslash end a folder part, a leading dot is dropped, and a space or a
    // non-ASCII letter becomes one underscore. The letter in the last row is two bytes in UTF-8
    // but a single QString character, hence one underscore and not two.
    const Case cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG"},     {"../../etc/passwd", "passwd"},
        {"C:\\DCIM\\IMG 2.CR2", "IMG_2.CR2"}, {".hidden.jpg", "hidden.jpg"},
        {"", ""},                             {QString::fromUtf8("bild\xc3\xa4.jpg"), "bild_.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appmaster::SafeCameraFileName(c.reported).toStdString(), c.safe) << c.reported.toStdString();
    // 304 characters go in and 64 come out, so a name reported by a body cannot grow without
    // bound.
    EXPECT_EQ(appmaster::SafeCameraFileName(QString(300, 'a') + ".jpg").size(), 64);
    EXPECT_EQ(appmaster::ExtensionOf("a.CR2").toStdString(), ".CR2");
    EXPECT_EQ(appmaster::ExtensionOf("noext").toStdString(), "");
    EXPECT_EQ(appmaster::TimeText(QTime(9, 30, 15)).toStdString(), "093015");
}

TEST(CameraSessionRules, PropertyEventsPostedForTheWindowsProperties)
{
    // A changed white balance is posted, but a change of its allowed values alone is not; allowed
    // values are posted when the event covers all properties. The live view mode is not posted
    // even when its value changes.
    EXPECT_TRUE(appmaster::PropertyEventPosted(kPropertyChanged, kWhiteBalance));
    EXPECT_FALSE(appmaster::PropertyEventPosted(kPropertyDescChanged, kWhiteBalance));
    EXPECT_TRUE(appmaster::PropertyEventPosted(kPropertyDescChanged, kAllProperties));
    EXPECT_FALSE(appmaster::PropertyEventPosted(kPropertyChanged, kEvfMode));
}

TEST_F(CameraSession, FourOfFiveCamerasAreNamedAndTheFifthStillOpens)
{
    QByteArray list;
    for (int i = 1; i <= 5; ++i)
        list += "Cam" + QByteArray::number(i) + "=canon:" + kGraph + ";";
    qputenv("ZOETRIX_STILL_CAMERAS", list);
    // Index 4 is the fifth body. The list of names ends at four, so opening must go by the index
    // and not by the length of that list.
    const auto master = Connect(4);
    EXPECT_EQ(master->CameraNames.join(",").toStdString(), "Cam1 #1,Cam2 #2,Cam3 #3,Cam4 #4");
    ASSERT_NE(master->GetCamera(), nullptr);
    EXPECT_EQ(master->GetCamera()->DeviceInfo().description.toStdString(), "Cam5");
}

TEST_F(CameraSession, NoCameraListsNothingAndEveryCallDoesNothing)
{
    qunsetenv("ZOETRIX_STILL_CAMERAS");
    const auto master = Connect(0);
    EXPECT_TRUE(master->CameraNames.isEmpty());
    EXPECT_EQ(master->GetCamera(), nullptr);
    // With no body behind it the controller reports success and posts nothing, so callers cannot
    // take Ok as proof that a picture was taken; GetCamera returning null is what shows the
    // difference.
    EXPECT_EQ(master->TakePicture(), Ok);
    EXPECT_EQ(master->ReadProperty(kAllProperties), Ok);
    EXPECT_TRUE(posted.empty());
}

TEST_F(CameraSession, PropertiesAreCachedAndAChangeIsPosted)
{
    const auto master = Connect();
    ASSERT_EQ(master->ReadPropertyDesc(kAllProperties), Ok);
    ASSERT_EQ(master->ReadProperty(kAllProperties), Ok);
    EXPECT_EQ(master->GetCamera()->GetPropertyValue(kAv), 0x30);
    EXPECT_EQ(master->GetCamera()->GetPropertyValue(kAEModeSelect), 3);
    // An id that was never read gives -1 and not an error, so -1 has to be kept apart from real
    // values.
    EXPECT_EQ(master->GetCamera()->GetPropertyValue(0x999), -1);
    PropertyDesc av;
    master->GetCamera()->GetPropertyDesc(kAv, av);
    EXPECT_TRUE(av.values.contains(0x38));

    EXPECT_EQ(master->SetProperty(kAv, 0x38), Ok);
    // One message in all: connecting and the two reads above posted nothing, so the window hears
    // only about the change itself.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, appmaster::kPropertyMessage);
    EXPECT_EQ(posted[0].wParam, kPropertyChanged);
    EXPECT_EQ(posted[0].lParam, kAv);
    EXPECT_EQ(posted[0].session, master->Session());

    // The value 0x40 is turned down by the body itself, whereas 0x7777 below fails because it is
    // not among the allowed values.
    Tell("Body", "refuse 0x405 0x40\n");
    EXPECT_NE(master->SetProperty(kAv, 0x40), Ok) << "a refused value is an error";
    EXPECT_EQ(master->SetProperty(kAv, 0x7777), ErrRefused) << "a value outside the allowed list";
    // Reading again from the body shows that neither failed attempt altered it: the value is still
    // the 0x38 set earlier.
    ASSERT_EQ(master->ReadProperty(kAv), Ok);
    EXPECT_EQ(master->GetCamera()->GetPropertyValue(kAv), 0x38);
}

TEST(CameraSessionShutter, ARefusedPressFallsBackToTakePictureAndLegacyBodiesAreLocked)
{
    struct Case {
        quint32 subType;
        Error press;
        const char* calls;
    };
    // Command 4 is the press, with parameter 10003 in hexadecimal, and 4 with 0 lets the button
    // go. If the press is refused, command 0 takes the picture instead and no letting go follows.
    // A body of subtype 0 has the same sequence wrapped in a lock and an unlock.
    const Case cases[] = {
        {1, Ok, "capacity|cmd 1,0|cmd 4,10003|cmd 4,0"},
        {1, ErrInternal, "capacity|cmd 1,0|cmd 4,10003|cmd 0,0"},
        {0, Ok, "lock|capacity|cmd 1,0|cmd 4,10003|cmd 4,0|unlock"},
    };
    for (const Case& c : cases) {
        ClearBackends();
        const auto backend = std::make_shared<OneBody>();
        backend->body->subType = c.subType;
        backend->body->pressResult = c.press;
        RegisterBackend(backend);
        TAppMaster master(nullptr, 0);
        // Drops whatever was sent while the controller was being constructed, leaving only the
        // commands of TakePicture to compare.
        backend->body->calls.clear();
        EXPECT_EQ(master.TakePicture(), Ok);
        EXPECT_EQ(backend->body->calls.join("|").toStdString(), c.calls);
    }
    ClearBackends();
}

TEST_F(CameraSession, AReleaseIsDownloadedIntoTheFolderUnderItsName)
{
    const auto master = Connect();
    // Upper case and a space in the path show that only the file name is turned to lower case, not
    // the folders above it.
    const QString folder = testkit::TestFolder() + "Shots/Cam A/";
    QDir().mkpath(folder);
    ASSERT_EQ(master->TakePicture(), Ok);
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].message, appmaster::kObjectMessage);
    // A single JPEG is both the first and the last file of its shot, so the flag is set on the
    // only message.
    EXPECT_TRUE(posted[0].item.lastOfShot);

    std::vector<int> copyProgress, downloadProgress;
    master->OnProgress = [&](int p) { copyProgress.push_back(p); };
    master->OnDownloadProgress = [&](int p) { downloadProgress.push_back(p); };
    QString stored;
    ASSERT_EQ(master->DownloadImage(posted[0].item, folder, {}, &stored), Ok);
    EXPECT_EQ(stored.toStdString(), (folder + "f1_release093015.jpg").toStdString())
        << "the folders keep their case";
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(imagecodec::JpegSize(file.readAll()), QSize(96, 64));
    // Hidden files are included in the listing, so a temporary file under a dotted name would be
    // noticed too.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(",").toStdString(), "f1_release093015.jpg")
        << "no download is left beside it";
    EXPECT_TRUE(QDir(testkit::ProgramHome()).entryList({"release*"}, QDir::Files).isEmpty());
    ASSERT_FALSE(downloadProgress.empty());
    EXPECT_EQ(downloadProgress.back(), 100);

    // A second release in the same second does not replace the first.
    posted.clear();
    ASSERT_EQ(master->TakePicture(), Ok);
    // The clock has not moved, so the wanted name is already taken and the new file gets "_2"
    // before its extension.
    ASSERT_EQ(master->DownloadImage(posted.at(0).item, folder, {}, &stored), Ok);
    EXPECT_EQ(QFileInfo(stored).fileName().toStdString(), "f1_release093015_2.jpg");
}

TEST_F(CameraSession, RawPlusJpegGivesTwoPicturesOfOneShot)
{
    const auto master = Connect();
    ASSERT_EQ(master->SetProperty(kImageQuality, 0x640013), Ok);
    // Setting the quality posted a property message of its own; without this the counts and
    // indexes below would be off by one.
    posted.clear();
    ASSERT_EQ(master->TakePicture(), Ok);
    ASSERT_EQ(posted.size(), 2u);
    // The two files share a shot number and only the second carries the last-of-shot flag, which
    // is how a receiver knows that the shot is complete.
    EXPECT_EQ(posted[0].item.shot, posted[1].item.shot);
    EXPECT_FALSE(posted[0].item.lastOfShot);
    EXPECT_TRUE(posted[1].item.lastOfShot);
    const QString folder = testkit::TestFolder() + "raw/";
    QDir().mkpath(folder);
    QString raw, jpeg;
    ASSERT_EQ(master->DownloadImage(posted[0].item, folder, {}, &raw), Ok);
    ASSERT_EQ(master->DownloadImage(posted[1].item, folder, {}, &jpeg), Ok);
    // Both names come from the same second, yet neither needs a "_2", because the extensions
    // already keep them apart.
    EXPECT_EQ(QFileInfo(raw).fileName().toStdString(), "f1_release093015.cr2");
    EXPECT_EQ(QFileInfo(jpeg).fileName().toStdString(), "f1_release093015.jpg");
}

TEST_F(CameraSession, FailedDownloadsLeaveNothingBehind)
{
    const auto master = Connect();
    const QString folder = testkit::TestFolder() + "out/";
    QDir().mkpath(folder);
    struct Case {
        const char* control;
        QString dest;
        Error error;
    };
    // The first three rows fail because of the destination: empty, blank, or a folder that does
    // not exist. The last two have a good folder and fail through the body, one by a transfer that
    // stalls and one by a lost connection.
    const Case cases[] = {
        {"", "", appmaster::ErrNoDestination},
        {"", "   ", appmaster::ErrNoDestination},
        {"", folder + "missing/", appmaster::ErrNoDestination},
        {"stall", folder, ErrCancelled},
        {"vanish", folder, ErrDisconnected},
    };
    for (const Case& c : cases) {
        Tell("Body", "");
        posted.clear();
        ASSERT_EQ(master->TakePicture(), Ok);
        ASSERT_EQ(posted.size(), 1u);
        // The fault is set after the picture was taken, so it strikes the download and not the
        // release.
        Tell("Body", c.control);
        // A value that is not empty beforehand proves that a failed download clears the caller's
        // path.
        QString stored = "x";
        EXPECT_EQ(master->DownloadImage(posted[0].item, c.dest, {}, &stored), c.error) << c.control;
        EXPECT_TRUE(stored.isEmpty());
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.control;
    }
    Tell("Body", "busy");
    EXPECT_EQ(master->TakePicture(), ErrDeviceBusy);
    Tell("Body", "cardfull");
    EXPECT_EQ(master->TakePicture(), ErrCardFull);
}

TEST_F(CameraSession, OneLiveViewFrameIsInFlight)
{
    const auto master = Connect();
    int delivered = 0;
    master->OnEvfFrame = [&](const QByteArray& jpeg, QPoint, QSize coord, int) {
        ++delivered;
        EXPECT_EQ(imagecodec::JpegSize(jpeg), QSize(96, 64));
        EXPECT_EQ(coord, QSize(96, 64));
    };
    // A call made while fetching is still paused must start nothing, so no frame may turn up
    // before ResumeEvf.
    master->DownloadEVFImage();
    EXPECT_TRUE(posted.empty()) << "fetching starts paused";
    master->ResumeEvf();
    // A fetch the worker has not finished within the tick's wait is taken at a later tick: ticks come
    // until the frame is there, up to a limit only a hung worker reaches.
    for (QDeadlineTimer deadline(120000); posted.empty() && !deadline.hasExpired(); QThread::msleep(5))
        master->DownloadEVFImage();
    ASSERT_EQ(posted.size(), 1u);
    master->DownloadEVFImage();
    ASSERT_EQ(posted.size(), 1u) << "the next fetch waits for the first frame's delivery";
    EXPECT_EQ(posted[0].message, appmaster::kEvfFrameMessage);
    // Delivery runs OnEvfFrame and then leaves the controller free for the next fetch: the busy
    // flag is down and the watchdog count is back at zero.
    master->DeliverEVFFrame();
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(master->EvfBusy);
    EXPECT_EQ(master->EvfWatchdog, 0);
}

}  // namespace
