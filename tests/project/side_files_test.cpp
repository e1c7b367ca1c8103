/*
 * Pins down the small files kept beside a project: markers, exposure rows, camera bindings,
 * capture devices and drawing boards, along with the choice of HDRI layers and sound files.
 * Formats are run through their encode and parse functions in memory and through real files in a
 * test folder, where the raw bytes are compared. Readers return data together with a status such
 * as ok, found, exists or error, and several cases check what data is left after a failure. File
 * tests build on what their earlier steps wrote, so those steps cannot be reordered.
 */
#include "project/side_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

// GoogleTest finds these printers through the namespace of the argument type, so they must stay
// outside the anonymous namespace below. With them a failed comparison shows readable text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Braces go around each item so that empty ones stay visible: a list of "a" and "" prints as
// {a}{}.
void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("}{").toStdString() << '}'; }

using namespace side_files;

namespace {

// Size and colour are fixed, which is why the expected lines below contain 5 and 65280, the
// decimal form of 0x00FF00.
TMarker Marker(const QString& name, int x, int y, bool visible = true, bool deleted = false)
{
    TMarker m;
    m.Name = name;
    m.X = x;
    m.Y = y;
    m.Size = 5;
    m.Color = 0x00FF00;
    m.Visible = visible;
    m.Deleted = deleted;
    return m;
}

}  // namespace

TEST(MarkerLine, ParsesTheSixFields)
{
    TMarker m;
    ASSERT_TRUE(ParseMarkerLine("Top|100|50|20|255|1", m));
    EXPECT_EQ(m.Name, "Top");
    EXPECT_EQ(m.X, 100);
    EXPECT_EQ(m.Y, 50);
    EXPECT_EQ(m.Size, 20);
    EXPECT_EQ(m.Color, 255u);
    EXPECT_TRUE(m.Visible);
    const MarkerRow row = MarkerTableRow(m, 7);
    EXPECT_EQ(row.caption, "Top");
    EXPECT_TRUE(row.checked);
    // The third sub-item is Size + 1, so 20 is shown as 21. The fourth is the number passed to
    // MarkerTableRow, unchanged.
    EXPECT_EQ(row.subItems, QStringList({"100", "50", "21", "7"}));

    struct Case {
        const char* line;
        bool visible;
    };
    // Only the exact text "1" makes a marker visible; "true", "1" with a trailing blank and an
    // empty field are accepted but mean hidden. The last case shows that an empty name and
    // negative positions are valid.
    for (const Case& c : {Case{"A|1|2|3|4|0", false}, Case{"A|1|2|3|4|true", false}, Case{"A|1|2|3|4|1 ", false},
                          Case{"A|1|2|3|4|", false}, Case{"|-1|-1|0|16777215|1", true}}) {
        TMarker v;
        ASSERT_TRUE(ParseMarkerLine(c.line, v)) << c.line;
        EXPECT_EQ(v.Visible, c.visible) << c.line;
    }
}

TEST(MarkerLine, BadNumbersLeaveTheMarkerUntouched)
{
    // The line with five fields fails, although the same line with a closing pipe passes above:
    // that pipe opens a sixth, empty field. "red" stands behind three good numbers and X must
    // still be 9, so nothing may be assigned until every number has been converted.
    for (const char* bad : {"A|x|2|3|4|1", "A|1|2|3|red|1", "A|1|2|3|4", "A", "A|1|2|3|99999999999|1"}) {
        TMarker m = Marker("Keep", 9, 9);
        EXPECT_FALSE(ParseMarkerLine(bad, m)) << bad;
        EXPECT_EQ(m.Name, "Keep");
        EXPECT_EQ(m.X, 9);
    }
}

// Numbers at the ends of the integer range are held to what a picture can use, so the table's
// size + 1 and the drawn arms never overflow.
TEST(MarkerLine, ExtremeNumbersAreHeldToPicturePixels)
{
    // Positions are held between -kMarkerReach and kMarkerReach, sizes between 0 and kMarkerReach.
    // The shown 1048577 is the limit 1048576 plus 1. The 1920 row makes sure that ordinary values
    // pass through unchanged.
    const struct {
        const char* line;
        qint32 x, y, size;
        const char* shownSize;
    } cases[] = {
        {"A|2147483647|-2147483648|2147483647|255|1", kMarkerReach, -kMarkerReach, kMarkerReach, "1048577"},
        {"A|5|6|-2147483648|255|1", 5, 6, 0, "1"},
        {"A|1920|1080|1920|255|1", 1920, 1080, 1920, "1921"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TMarker m;
        ASSERT_TRUE(ParseMarkerLine(c.line, m));
        EXPECT_EQ(m.X, c.x);
        EXPECT_EQ(m.Y, c.y);
        EXPECT_EQ(m.Size, c.size);
        EXPECT_EQ(MarkerTableRow(m, 0).subItems.value(2), c.shownSize);
    }
}

TEST(MarkerLine, FormatKeepsSixFieldsWhateverTheName)
{
    // A pipe inside the name would split the line into seven fields, so it is written as an
    // underscore. This cannot be undone: the name comes back as "Hand_left".
    TMarker m = Marker("Hand|left", 10, 20);
    m.Visible = false;
    const QString line = FormatMarkerLine(m);
    EXPECT_EQ(line, "Hand_left|10|20|5|65280|0");
    TMarker back;
    ASSERT_TRUE(ParseMarkerLine(line, back));
    EXPECT_EQ(back.Name, "Hand_left");
    EXPECT_EQ(back.Color, 0x00FF00u);
    EXPECT_FALSE(back.Visible);
}

TEST(MarkerFiles, StoreSaveAndLoad)
{
    // One marker for each state. A deleted marker is never written, whatever its visible flag
    // says. A hidden one is in MarkerLines with a final 0, and in a saved file only if the last
    // argument of SaveMarkerFile is true.
    const TMarker list[] = {Marker("a", 1, 1), Marker("hidden", 2, 2, false), Marker("gone", 3, 3, true, true),
                            Marker("d", 4, 4)};
    EXPECT_EQ(MarkerLines(list), QStringList({"a|1|1|5|65280|1", "hidden|2|2|5|65280|0", "d|4|4|5|65280|1"}));

    const QString all = testkit::TestFolder() + "all.kvm";
    const QString shown = testkit::TestFolder() + "shown.kvm";
    ASSERT_TRUE(SaveMarkerFile(all, list, true).ok);
    ASSERT_TRUE(SaveMarkerFile(shown, list, false).ok);
    EXPECT_EQ(testkit::ReadFile(shown), "a|1|1|5|65280|1\r\nd|4|4|5|65280|1\r\n");

    const MarkerFileRead read = ReadMarkerFile(all);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.markers.size(), 3);
    EXPECT_EQ(read.markers[1].Name, "hidden");
    EXPECT_FALSE(read.markers[1].Visible);
}

TEST(MarkerFiles, ReadingStopsAtTheFirstBadLineAndKeepsThoseBefore)
{
    const QString path = testkit::TestFolder() + "m.kvm";
    testkit::WriteFile(path, "a|1|1|5|255|1\n\nb|2|2|5|255|1\r\nbroken|x|1|1|1|1\r\nc|3|3|5|255|1\r\n");
    const MarkerFileRead read = ReadMarkerFile(path);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.error.contains("line 4")) << read.error.toStdString();
    ASSERT_EQ(read.markers.size(), 2);
    EXPECT_EQ(read.markers[1].Name, "b");
    EXPECT_FALSE(ReadMarkerFile(testkit::TestFolder() + "none.kvm").ok);
}

TEST(MarkerSwatch, ColourInsideABlackOutline)
{
    const QImage s = MarkerSwatch(255);  // colour number 255 is red
    ASSERT_EQ(s.size(), QSize(16, 16));
    for (const QPoint p : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15), QPoint(7, 0), QPoint(0, 8)})
        EXPECT_EQ(s.pixel(p), qRgb(0, 0, 0));
    // The outline is one pixel thick: coordinates 0 and 15 are black, while 1 and 14 already show
    // the colour. The low byte of a colour number is red, so 255 gives qRgb(255, 0, 0) and not
    // blue.
    EXPECT_EQ(s.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(s.pixel(14, 14), qRgb(255, 0, 0));
}

TEST(ExposureFile, ProjectFileWithoutRowsHoldsOneBlankLine)
{
    ExposureSettings s;
    s.isProject = true;
    s.useMulti = true;
    s.exposureAuto = false;
    s.delay = 3;
    // A project file starts with its heading, then useMulti, exposureAuto and delay, one per line.
    // The closing line of one blank is the same mark that ends the rows when reading, so the empty
    // list comes back empty.
    EXPECT_EQ(FormatExposureFile(s), QStringList({"[PROJECT]", "1", "0", "3", " "}));
    const ExposureRead back = ParseExposureLines(FormatExposureFile(s));
    EXPECT_TRUE(back.error.isEmpty());
    EXPECT_TRUE(back.settings.isProject);
    EXPECT_TRUE(back.settings.useMulti);
    EXPECT_FALSE(back.settings.exposureAuto);
    EXPECT_EQ(back.settings.delay, 3);
    EXPECT_TRUE(back.settings.rows.isEmpty());
}

TEST(ExposureFile, SequenceFileRowsRoundTripThroughTheDisk)
{
    // isProject keeps its default here, which gives the [SEQUENCE] heading. Such a file has just
    // the useMulti line before the rows; exposureAuto and delay are not written.
    ExposureSettings s;
    s.rows = {{"1", "1/30"}, {"2", "1/60"}};
    const QString path = SequenceExposurePath(testkit::TestFolder() + "walk_seq/", "Walk 1/2");
    // The slash in the sequence name would act as a folder separator, so it becomes an underscore
    // in the file name.
    EXPECT_EQ(path, testkit::TestFolder() + "walk_seq/Walk 1_2.mex");
    ASSERT_TRUE(WriteExposureFile(path, s).ok);  // creates the sequence folder
    EXPECT_EQ(testkit::ReadFile(path), "[SEQUENCE]\r\n0\r\n1,1/30\r\n2,1/60\r\n");
    const ExposureRead read = ReadExposureFile(path);
    EXPECT_TRUE(read.exists);
    EXPECT_FALSE(read.settings.isProject);
    ASSERT_EQ(read.settings.rows.size(), 2);
    EXPECT_EQ(read.settings.rows[1].exposure, "2");
    EXPECT_EQ(read.settings.rows[1].tv, "1/60");
    EXPECT_FALSE(ReadExposureFile(testkit::TestFolder() + "none.mex").exists);
    EXPECT_EQ(ProjectExposurePath("/p/A/A.kvo"), "/p/A/A.mex");
}

TEST(ExposureFile, ReaderDetails)
{
    // Rows end at a line of one blank; a row without "," has "-"; a bad delay is reported, the rest still read.
    const ExposureRead r = ParseExposureLines({"[PROJECT]", "0", "1", "soon", "3", "4,1/8", " ", "5,1/2"});
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.settings.exposureAuto);
    EXPECT_EQ(r.settings.delay, 0);
    // The lines "3" and "4,1/8" become rows; "5,1/2" stands behind the blank line and is ignored.
    ASSERT_EQ(r.settings.rows.size(), 2);
    EXPECT_EQ(r.settings.rows[0].exposure, "3");
    EXPECT_EQ(r.settings.rows[0].tv, "-");
    EXPECT_EQ(r.settings.rows[1].tv, "1/8");

    // A sequence file may end right after its flag: no rows and no closing blank are needed, and
    // this is no error.
    const ExposureRead seq = ParseExposureLines({"[SEQUENCE]", "1"});
    EXPECT_TRUE(seq.settings.useMulti);
    EXPECT_TRUE(seq.settings.rows.isEmpty());
    EXPECT_TRUE(seq.error.isEmpty());
}

TEST(CameraFunctions, RepeatsAreRemovedAfterCounting)
{
    // Every current item is 7, so a 7 in a result was kept and not read. Two kept sevens also
    // count as repeats of each other, which is why the later one turns into -1.
    const std::array<qint32, 4> current = {7, 7, 7, 7};
    struct Case {
        QStringList lines;
        std::array<qint32, 4> items;
        int count;
        bool error;
    };
    // Of equal items the first stays and later ones become -1, but the count is taken before that:
    // 2, 2, 1, 1 counts 4 and leaves 2 and 1. Lines of -1 are not counted. The line that stops the
    // reading is: 1, 2 and x give 3.
    const Case cases[] = {
        {{"2", "2", "1", "1"}, {2, -1, 1, -1}, 4, false},
        {{"-1", "0", "-1", "3"}, {-1, 0, -1, 3}, 2, false},
        {{"1", "2", "x", "0"}, {1, 2, 7, -1}, 3, true},  // lists after the bad line keep their items
        {{"1"}, {1, 7, -1, -1}, 2, true},                 // a missing line is no number
    };
    for (const Case& c : cases) {
        const CameraFunctionsRead r = ParseCameraFunctions(c.lines, current);
        EXPECT_EQ(r.items, c.items) << c.lines.join(",").toStdString();
        EXPECT_EQ(r.mappedCount, c.count) << c.lines.join(",").toStdString();
        EXPECT_EQ(!r.error.isEmpty(), c.error) << c.lines.join(",").toStdString();
    }
}

TEST(CameraFunctions, FileRoundTripAndMissingFile)
{
    const QString path = CameraFunctionsPath(testkit::TestFolder() + "A.kvo");
    EXPECT_EQ(path, testkit::TestFolder() + "A.cam");
    // Without a file the items passed in come back as they are. The count is then 255, which four
    // lines could never reach, so it cannot be mistaken for a real result.
    const CameraFunctionsRead none = ReadCameraFunctions(path, {1, 2, 3, 4});
    EXPECT_FALSE(none.exists);
    EXPECT_EQ(none.mappedCount, 255);
    EXPECT_EQ(none.items, (std::array<qint32, 4>{1, 2, 3, 4}));

    ASSERT_TRUE(WriteCameraFunctions(path, {0, -1, 2, -1}).ok);
    EXPECT_EQ(testkit::ReadFile(path), "0\r\n-1\r\n2\r\n-1\r\n");
    const CameraFunctionsRead read = ReadCameraFunctions(path, {});
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.items, (std::array<qint32, 4>{0, -1, 2, -1}));
    // Camera 0 counts as mapped; only -1 means none. The items 0, -1, 2, -1 therefore give 2.
    EXPECT_EQ(read.mappedCount, 2);
}

TEST(CameraFunctions, AFileHoldingAllFourCamerasKeepsThoseListedNow)
{
    struct Case {
        QStringList lines;
        int listed;
        std::array<qint32, 4> items;
        int count;
    };
    // Trimming applies only when the items are 0 to 3, each once, in any order. Items not below
    // the listed number then become -1 and the count is what remains: 1, 0, 3, 2 with two listed
    // gives 1, 0, -1, -1 and 2. The last case shows that a count of 4 alone is not enough, since
    // its items contain repeats.
    const Case cases[] = {
        {{"0", "1", "2", "3"}, 1, {0, -1, -1, -1}, 1},
        {{"0", "1", "2", "3"}, 2, {0, 1, -1, -1}, 2},
        {{"1", "0", "3", "2"}, 2, {1, 0, -1, -1}, 2},
        {{"0", "1", "2", "3"}, 4, {0, 1, 2, 3}, 4},
        {{"0", "1", "2", "3"}, 0, {-1, -1, -1, -1}, 0},
        // What the lists held: read as it stands.
        {{"0", "-1", "-1", "-1"}, 1, {0, -1, -1, -1}, 1},
        {{"0", "1", "-1", "-1"}, 1, {0, 1, -1, -1}, 2},
        {{"2", "2", "1", "1"}, 1, {2, -1, 1, -1}, 4},
    };
    for (const Case& c : cases) {
        const CameraFunctionsRead r = KeepListedCameras(ParseCameraFunctions(c.lines, {}), c.listed);
        EXPECT_EQ(r.items, c.items) << c.lines.join(",").toStdString() << " with " << c.listed;
        EXPECT_EQ(r.mappedCount, c.count) << c.lines.join(",").toStdString() << " with " << c.listed;
    }

    // The items passed in are a full set of 0 to 3, yet a missing file must keep its 255 and not
    // be trimmed to a count of 1.
    const CameraFunctionsRead none = KeepListedCameras(ReadCameraFunctions("/nonexistent/A.cam", {0, 1, 2, 3}), 1);
    EXPECT_FALSE(none.exists);
    EXPECT_EQ(none.mappedCount, 255);
}

// A file that is cut or is no camera-function file at all counts no cameras, keeps what its lines before
// the bad one gave, and says which line it could not take, in a form a message can show.
TEST(CameraFunctions, AFileThatCannotBeReadWholeCountsNoCameras)
{
    struct Case {
        QStringList lines;
        std::array<qint32, 4> items;
        QString error;
    };
    // In the error text unprintable characters become "?" and a long line is cut and closed with
    // dots. The literal with \x7f is split in two because the E of "ELF" is a hex digit and would
    // otherwise be taken into the escape.
    const Case cases[] = {
        {{}, {4, 5, 6, 7}, "Camera function 1 \"\" is not a whole number"},
        {{"0"}, {0, 5, 6, 7}, "Camera function 2 \"\" is not a whole number"},
        {{"0", "1", "2"}, {0, 1, 2, 7}, "Camera function 4 \"\" is not a whole number"},
        {{"[PROJECT]", "name=A"}, {4, 5, 6, 7}, "Camera function 1 \"[PROJECT]\" is not a whole number"},
        {{QString("\x7f" "ELF\x01\x02") + QString(40, 'x')}, {4, 5, 6, 7},
         "Camera function 1 \"?ELF??xxxxxxxxxxxxxx...\" is not a whole number"},
        {{"99999999999"}, {4, 5, 6, 7}, "Camera function 1 \"99999999999\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const CameraFunctionsRead r = KeepListedCameras(ParseCameraFunctions(c.lines, {4, 5, 6, 7}), 1);
        // Parsing alone still counts the lines it reached, as the case of a single "1" with count
        // 2 shows above. KeepListedCameras replaces that with 255 when an error is set, so callers
        // need both calls in this order.
        EXPECT_EQ(r.mappedCount, 255) << c.lines.join(",").toStdString();
        EXPECT_EQ(r.items, c.items) << c.lines.join(",").toStdString();
        EXPECT_EQ(r.error.toStdString(), c.error.toStdString());
    }
    EXPECT_EQ(CameraFunctionsMessage("/p/A.cam", "Camera function 2 \"\" is not a whole number").toStdString(),
              "The camera bindings in /p/A.cam could not be read whole (Camera function 2 \"\" is not a whole "
              "number). Check them in the settings window and confirm with OK.");
}

namespace {

// The byte arrays use separate ranges, 0 to 15, 0xF0 to 0xFF and 100 to 139, so a field written at
// a wrong offset shows up by its value. The -1 in crossbar2 checks that the sign survives.
CaptureDeviceFile SampleDevice(const QString& name)
{
    CaptureDeviceFile f;
    f.captureDevice = 2;
    f.deviceName = name;
    f.crossbar1 = 1;
    f.crossbar2 = -1;
    for (int i = 0; i < 16; ++i) {
        f.majorType[i] = quint8(i);
        f.subtype[i] = quint8(0xF0 + i);
    }
    for (int i = 0; i < 40; ++i)
        f.bitmapInfoHeader[i] = quint8(100 + i);
    f.tvFormat = 0x10;
    return f;
}

}  // namespace

TEST(CaptureDeviceFile, LayoutIsByteExact)
{
    const QByteArray b = EncodeCaptureDevice(SampleDevice("Cam"));
    const int L = 3;
    // With a name of L bytes the parts add up to 4 + 1 + L + 4 + 4 + 16 + 16 + 40 + 4 = 89 + L,
    // here 92. Everything after the name shifts with L, so the offsets below all add it. Integers
    // are stored low byte first.
    ASSERT_EQ(b.size(), 89 + L);
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData()), 2);
    EXPECT_EQ(quint8(b[4]), L);
    EXPECT_EQ(b.mid(5, L), "Cam");
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 5 + L), 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 9 + L), -1);
    EXPECT_EQ(quint8(b[13 + L]), 0);
    EXPECT_EQ(quint8(b[29 + L]), 0xF0);
    EXPECT_EQ(quint8(b[45 + L]), 100);
    EXPECT_EQ(quint8(b[84 + L]), 139);
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 85 + L), 0x10);

    const auto back = DecodeCaptureDevice(b, CapturePart::Format);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->deviceName, "Cam");
    EXPECT_EQ(back->subtype, SampleDevice("Cam").subtype);
    EXPECT_EQ(back->bitmapInfoHeader, SampleDevice("Cam").bitmapInfoHeader);
    EXPECT_EQ(back->tvFormat, 0x10);
}

TEST(CaptureDeviceFile, EveryReadIsCheckedAgainstTheFileSize)
{
    const QByteArray b = EncodeCaptureDevice(SampleDevice("Cam"));
    for (int n = 0; n < b.size(); ++n) {
        const QByteArray cut = b.left(n);
        // The Device part ends after the second crossbar, at 13 + 3 = 16 bytes, so it can be read
        // from a cut file. The Format part needs all 92 bytes and fails at each shorter length.
        EXPECT_EQ(DecodeCaptureDevice(cut, CapturePart::Device).has_value(), n >= 13 + 3) << n;
        EXPECT_FALSE(DecodeCaptureDevice(cut, CapturePart::Format)) << n;
    }
    // A name length that claims more bytes than the file has.
    QByteArray lying = b.left(20);
    // The length byte now claims 200 name bytes in a file of 20. Decoding has to compare it with
    // the real size before it touches the name.
    lying[4] = char(200);
    EXPECT_FALSE(DecodeCaptureDevice(lying, CapturePart::Device));

    // Names beyond 255 bytes are cut at a character boundary.
    const QString longName = QString(127, u'a') + QString(100, QChar(0x0142));  // 127 + 200 bytes
    // The length is a single byte, so 255 is the limit. The 127 letters "a" leave 128 bytes, room
    // for 64 of the two-byte letters.
    const auto cutName = DecodeCaptureDevice(EncodeCaptureDevice(SampleDevice(longName)), CapturePart::Device);
    ASSERT_TRUE(cutName);
    EXPECT_EQ(cutName->deviceName, QString(127, u'a') + QString(64, QChar(0x0142)));
}

// Without a project open the device is kept in the program folder only, never in the working folder.
TEST(CaptureDeviceFile, AnEmptyFolderIsSkippedOnSaving)
{
    const QString program = testkit::MakeFolder(testkit::TestFolder() + "program");
    const QString work = testkit::MakeFolder(testkit::TestFolder() + "work");
    const QString before = QDir::currentPath();
    // A file name joined to an empty folder would be relative and land in the working folder.
    // Switching to an empty one makes such a stray file visible.
    ASSERT_TRUE(QDir::setCurrent(work));
    const bool saved = SaveCaptureDevice(SampleDevice("Alone"), 0, program, QString()).ok;
    // The working folder belongs to the whole process, so it is restored before any check on the
    // result. That is why the outcome is first held in a variable.
    QDir::setCurrent(before);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(QFile::exists(program + "capdev0.inf"));
    EXPECT_TRUE(QDir(work).isEmpty());
}

TEST(CaptureDeviceFile, LoadPrefersTheProjectFolderAndDeletesUnreadableFiles)
{
    const QString program = testkit::MakeFolder(testkit::TestFolder() + "program");
    const QString project = testkit::MakeFolder(testkit::TestFolder() + "project");
    EXPECT_FALSE(LoadCaptureDevice(1, program, project).found);

    ASSERT_TRUE(SaveCaptureDevice(SampleDevice("Both"), 1, program, project).ok);
    EXPECT_EQ(testkit::ReadFile(program + "capdev1.inf"), testkit::ReadFile(project + "capdev1.inf"));
    // Saving wrote the same bytes to both folders. Giving the program copy another name reveals
    // which of the two was loaded.
    testkit::WriteFile(program + "capdev1.inf", EncodeCaptureDevice(SampleDevice("Program")));
    CaptureDeviceRead r = LoadCaptureDevice(1, program, project);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.file.deviceName, "Both");

    QFile::remove(project + "capdev1.inf");
    r = LoadCaptureDevice(1, program, project);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.file.deviceName, "Program");
    EXPECT_FALSE(LoadCaptureFormat(1, program, project).found);  // the format comes from the project only

    // A file too short for the format: both copies go.
    testkit::WriteFile(project + "capdev1.inf", EncodeCaptureDevice(SampleDevice("Short")).left(40));
    // The 40 bytes would do for the device part, which ends at 13 + 5 = 18 for "Short", but the
    // format needs 89 + 5 = 94. found is true with ok false, which tells an unreadable file from
    // an absent one.
    r = LoadCaptureFormat(1, program, project);
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFile::exists(project + "capdev1.inf"));
    EXPECT_FALSE(QFile::exists(program + "capdev1.inf"));

    testkit::WriteFile(project + "capdev2.inf", QByteArray("\x01\x00", 2));
    testkit::WriteFile(program + "capdev2.inf", EncodeCaptureDevice(SampleDevice("Fine")));
    // The good copy in the program folder does not stand in for an unreadable project file. It is
    // deleted along with it, so the next load finds neither.
    r = LoadCaptureDevice(2, program, project);
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFile::exists(program + "capdev2.inf"));
}

TEST(CaptureDeviceFile, AFileAnotherProgramWroteIsNeverDeleted)
{
    const QString program = testkit::MakeFolder(testkit::TestFolder() + "program");
    const QString project = testkit::MakeFolder(testkit::TestFolder() + "project");
    // Longer than any file of ours with that name length.
    QByteArray foreign("\x01\x00\x00\x00\x03" "abc", 8);
    // The header is valid and gives a name of 3 bytes, for which a file of ours has 92 bytes; this
    // one has 408. The size 8 is passed above because the bytes include zeros, and the literal is
    // split so that "abc" is not read as part of \x03.
    foreign += QByteArray(400, 'x');
    testkit::WriteFile(program + "capdev0.inf", foreign);
    // The cut project copy is what sets off the deletion. Each copy is then judged by itself, so
    // the longer one in the program folder stays.
    testkit::WriteFile(project + "capdev0.inf", EncodeCaptureDevice(SampleDevice("Ours")).left(10));
    const CaptureDeviceRead r = LoadCaptureFormat(0, program, project);
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFile::exists(project + "capdev0.inf"));  // our own cut file goes
    EXPECT_EQ(testkit::ReadFile(program + "capdev0.inf"), foreign);
}

TEST(DrawBoard, NamesAndTheFileToLoad)
{
    // The sequence name follows the project name directly, without a separator: A and "Walk 1_2"
    // give "AWalk 1_2-draw.bmp". An empty sequence name gives the board of the project itself.
    EXPECT_EQ(DrawBoardFile("/p/A/A.kvo", "Walk 1/2"), "/p/A/AWalk 1_2-draw.bmp");
    EXPECT_EQ(DrawBoardFile("/p/A/A.kvo", ""), "/p/A/A-draw.bmp");

    const QString dir = testkit::TestFolder();
    const QString project = dir + "A.kvo";
    EXPECT_EQ(DrawBoardToLoad(project, false, "Walk"), "");
    testkit::WriteFile(dir + "AWalk-draw.bmp", "s");
    // No project board exists yet, so even with the flag false the sequence board is taken.
    EXPECT_EQ(DrawBoardToLoad(project, false, "Walk"), dir + "AWalk-draw.bmp");
    EXPECT_EQ(DrawBoardToLoad(project, true, "Walk"), dir + "AWalk-draw.bmp");
    EXPECT_EQ(DrawBoardToLoad(project, true, "Run"), "");
    testkit::WriteFile(dir + "A-draw.bmp", "p");
    // Now both boards exist and the flag decides: false prefers the project board, true the one of
    // the sequence.
    EXPECT_EQ(DrawBoardToLoad(project, false, "Walk"), dir + "A-draw.bmp");
    EXPECT_EQ(DrawBoardToLoad(project, true, "Walk"), dir + "AWalk-draw.bmp");
}

TEST(HdriLayers, SubFoldersOfTheFrameFolderOnly)
{
    const QString plain = testkit::MakeFolder(testkit::TestFolder() + "plain", {"a0001.jpg"});
    // A folder with frames but no sub-folders and a folder that does not exist give the same
    // single entry, so the list is never empty in these cases.
    EXPECT_EQ(ListHdriLayers(plain), QStringList{"No HDRI layers"});
    EXPECT_EQ(ListHdriLayers(testkit::TestFolder() + "missing/"), QStringList{"No HDRI layers"});

    const QString layered = testkit::MakeFolder(testkit::TestFolder() + "layered", {"a0001.jpg"});
    for (const char* sub : {"right", "Left", "X-Files", "x-files", "@Still_01", ".cache"})
        QDir().mkpath(layered + sub);
    // Of the six sub-folders only Left and right are listed. Names starting with "@" or a dot are
    // left out, and so is x-files in either spelling. The first two entries are not folders on
    // disk.
    EXPECT_EQ(ListHdriLayers(layered), QStringList({"all layers", "Correct (Left)", "Left", "right"}));
}

TEST(Audioscope, OpensTheFileOrItsCopyOnTheCurrentLocation)
{
    const QString location = testkit::MakeFolder(testkit::TestFolder() + "now/ZTXProjects");
    testkit::WriteFile(location + "A/voice.wav", "RIFF");
    QStringList opened;
    int sheets = 0;
    bool trackResult = true;
    // The first hook records the path and answers whether the track could open it; the second
    // counts its calls. Both capture by reference, so changing trackResult later also changes what
    // the constant hooks return.
    const AudioscopeHooks hooks{[&](const QString& p) {
                                    opened.append(p);
                                    return trackResult;
                                },
                                [&] { ++sheets; }};

    QStringList memo = {"old"};
    EXPECT_TRUE(OpenAudioscope(location + "A/voice.wav", location, memo, hooks));
    EXPECT_EQ(memo, QStringList{location + "A/voice.wav"});

    memo.clear();
    // This path does not exist, but it contains a folder named like the last part of location.
    // What follows that folder, "A/voice.wav", is looked up under location, and the path found
    // there goes into memo.
    EXPECT_TRUE(OpenAudioscope("/media/gone/ZTXProjects/A/voice.wav", location, memo, hooks));
    EXPECT_EQ(memo, QStringList{location + "A/voice.wav"});
    EXPECT_EQ(opened, QStringList({location + "A/voice.wav", location + "A/voice.wav"}));
    EXPECT_EQ(sheets, 2);

    memo = {"kept"};
    // Without a ZTXProjects folder in the path there is nothing to map. The call fails before the
    // track hook runs, so opened still has 2 entries and memo keeps its old text.
    EXPECT_FALSE(OpenAudioscope("/media/gone/Elsewhere/voice.wav", location, memo, hooks));
    EXPECT_EQ(memo, QStringList{"kept"});
    EXPECT_EQ(opened.size(), 2);

    // A file the track cannot read stays registered but is not reported as open.
    trackResult = false;
    memo.clear();
    // memo is filled before the track hook answers, and the sheet hook runs only after a true
    // answer. Hence the new path in memo while sheets stays at 2.
    EXPECT_FALSE(OpenAudioscope(location + "A/voice.wav", location, memo, hooks));
    EXPECT_EQ(memo, QStringList{location + "A/voice.wav"});
    EXPECT_EQ(sheets, 2);

    // The sheet lies in the given folder under the name of the sound file, with .wav replaced by
    // .xsh.
    EXPECT_EQ(LipsyncSheetPath("/p/A/", "voice.wav"), "/p/A/voice.xsh");
}
