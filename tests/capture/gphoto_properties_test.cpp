/*
 * Checks the translation between the numeric property codes of the capture layer and the words,
 * widgets and result codes that libgphoto2 uses. No camera is needed: the inputs are literal
 * labels, short choice lists and two cut-down configuration trees held as text. Most tests walk a
 * table of cases and stream the failing case into the message, so one bad row does not hide the
 * others unless an ASSERT ends the test. The live-view test goes furthest: Tree parses a dump into
 * widget shapes, Written looks up the names from WidgetNames in it, and LiveViewWrite turns the
 * value into what would be written.
 */
#include "capture/gphoto_properties.h"

#include <gphoto2/gphoto2-port-result.h>
#include <gphoto2/gphoto2-result.h>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace stillcam;
using namespace gphotomap;

// Marks a row whose label must yield no code at all. It has to differ from every real code in the
// table, because the loop picks its check by comparing with it; zero would not do, since "Auto"
// and "One Shot" read as 0.
constexpr quint32 kAbsent = 0xDEADBEEF;

TEST(GPhotoProperties, ChoiceLabelsReadAsTheLayersCodes)
{
    struct Case {
        quint32 property;
        const char* label;
        quint32 code;  // kAbsent: the label names no value
    };
    // Image formats carry two halves: "RAW" is 0x0064FF0F and "Large Fine JPEG" 0x0013FF0F, while
    // both together give 0x00640013, so FF0F in the low half means there is no second picture.
    // Pixel sizes put the width in the high 16 bits and the height in the low 16: "4288x2848" is
    // 0x10C00B20. That is why 70000, above 65535, is refused, as is a zero width. Tolerance has
    // limits too: "0.3" shares 0x44 with "1/3", but "5.7" does not pass for f/5.6.
    const Case cases[] = {
        // apertures, with and without the "f/" of some bodies
        {kAv, "5.6", 0x30}, {kAv, "f/5.6", 0x30}, {kAv, "f/8", 0x38}, {kAv, "22", 0x50}, {kAv, "1.4", 0x10},
        {kAv, "f/2.8", 0x20}, {kAv, "5.7", kAbsent}, {kAv, "implicit auto", kAbsent}, {kAv, "", kAbsent},
        // shutter speeds: fractions, decimal seconds, whole seconds, bulb; near stops snap, far ones do not
        {kTv, "1/125", 0x70}, {kTv, "1/8000", 0xA0}, {kTv, "30", 0x10}, {kTv, "2.5", 0x2D}, {kTv, "0.3", 0x44},
        {kTv, "1/3", 0x44}, {kTv, "bulb", 0x0C}, {kTv, "Bulb", 0x0C}, {kTv, "1/60", 0x68}, {kTv, "0.8", 0x3B},
        {kTv, "2s", 0x30}, {kTv, "1/20000", kAbsent}, {kTv, "1/0", kAbsent}, {kTv, "auto", kAbsent},
        // ISO
        {kIsoSpeed, "Auto", 0}, {kIsoSpeed, "100", 0x48}, {kIsoSpeed, "6400", 0x78}, {kIsoSpeed, "125", 0x4B},
        {kIsoSpeed, "150", kAbsent}, {kIsoSpeed, "Hi 1", kAbsent},
        // white balance of both makers
        {kWhiteBalance, "Auto", 0}, {kWhiteBalance, "Automatic", 0}, {kWhiteBalance, "Daylight", 1},
        {kWhiteBalance, "Shadow", 8}, {kWhiteBalance, "Shade", 8}, {kWhiteBalance, "Flash", 5},
        {kWhiteBalance, "Color Temperature", 9}, {kWhiteBalance, "Incandescent", 3},
        {kWhiteBalance, "Underwater", kAbsent},
        // image formats: JPEG only, RAW only, RAW + JPEG, the other maker's words
        {kImageQuality, "Large Fine JPEG", 0x13FF0F}, {kImageQuality, "Medium Normal JPEG", 0x112FF0F},
        {kImageQuality, "Small Fine JPEG", 0x213FF0F}, {kImageQuality, "Smaller JPEG", 0xF13FF0F},
        {kImageQuality, "Tiny JPEG", 0x1013FF0F}, {kImageQuality, "RAW", 0x64FF0F},
        {kImageQuality, "RAW + Large Fine JPEG", 0x640013}, {kImageQuality, "mRAW + Small Normal JPEG", 0x1640212},
        {kImageQuality, "sRAW", 0x264FF0F}, {kImageQuality, "JPEG Fine", 0x13FF0F},
        {kImageQuality, "NEF (Raw)", 0x64FF0F}, {kImageQuality, "NEF+Fine", 0x640013},
        {kImageQuality, "JPEG Basic", kAbsent}, {kImageQuality, "HEIF Large", kAbsent},
        // exposure modes by label, "Movie" included
        {kAEModeSelect, "Manual", 3}, {kAEModeSelect, "M", 3}, {kAEModeSelect, "AV", 2}, {kAEModeSelect, "A", 2},
        {kAEModeSelect, "TV", 1}, {kAEModeSelect, "P", 0}, {kAEModeSelect, "A_DEP", 5},
        {kAEModeSelect, "Movie", 0x14}, {kAEModeSelect, "Creative Auto", 0x13}, {kAEModeSelect, "Green", 9},
        {kAEModeSelect, "Flash Off", 0xF}, {kAEModeSelect, "Something New", kAbsent},
        // where pictures go, and the focus modes
        {kSaveTo, "Internal RAM", kSaveToHost}, {kSaveTo, "Memory card", 1}, {kAFMode, "One Shot", 0},
        {kAFMode, "AI Servo", 1}, {kAFMode, "AF-A", 2}, {kAFMode, "Manual", 3},
        // image sizes by pixels or by name, and the live view's AF area modes
        {kImageSize, "4288x2848", (4288u << 16) | 2848}, {kImageSize, " 640 X 424 ", (640u << 16) | 424},
        {kImageSize, "6000\u00D74000", (6000u << 16) | 4000}, {kImageSize, "Large", 1}, {kImageSize, "M", 2},
        {kImageSize, "small", 3}, {kImageSize, "0x480", kAbsent}, {kImageSize, "70000x10", kAbsent},
        {kImageSize, "4288x", kAbsent}, {kImageSize, "Huge", kAbsent},
        {kEvfAFMode, "Face-priority AF", 0}, {kEvfAFMode, "Wide-area AF", 1}, {kEvfAFMode, "Normal-area AF", 2},
        {kEvfAFMode, "Subject-tracking AF", 3}, {kEvfAFMode, "Pinpoint AF", 4}, {kEvfAFMode, "Auto-area AF", 5},
        {kEvfAFMode, "Tracking", kAbsent},
        // properties that carry text or nothing the tables name
        {kOwnerName, "Somebody", kAbsent}, {kEvfZoom, "5", kAbsent},
    };
    for (const Case& c : cases) {
        const auto code = CodeOfLabel(c.property, c.label);
        // The message dereferences the code, which is sound because gtest evaluates the streamed
        // part only when the check fails, and here failing means that a value is present.
        if (c.code == kAbsent)
            EXPECT_FALSE(code.has_value()) << std::hex << c.property << " \"" << c.label << "\" read as " << *code;
        else
            EXPECT_EQ(code, std::optional<quint32>(c.code)) << std::hex << c.property << " \"" << c.label << "\"";
    }
}

TEST(GPhotoProperties, CodesGoBackToTheBodysOwnLabel)
{
    const QStringList apertures{"f/4", "f/5.6", "f/8"};
    const QStringList shutters{"30", "1", "0.5", "1/125", "bulb"};
    const QStringList formats{"Large Fine JPEG", "RAW", "RAW + Large Fine JPEG"};
    const QStringList targets{"Internal RAM", "Memory card"};
    struct Case {
        quint32 property;
        quint32 code;
        // Refers to the named lists above instead of copying them, so those lists must outlive the
        // table.
        const QStringList& choices;
        const char* label;  // nullptr: the body has no such choice
    };
    // The answer has to be the body's own spelling, since that is the text the widget accepts:
    // 0x30 comes back as "f/5.6" and not as "5.6". A code without a matching choice gives nothing,
    // not a neighbour: 0x60 lies one stop from the 0x68 of 1/60, and shutters has no entry for it.
    const Case cases[] = {
        {kAv, 0x30, apertures, "f/5.6"},       {kAv, 0x50, apertures, nullptr},
        {kTv, 0x70, shutters, "1/125"},        {kTv, 0x0C, shutters, "bulb"},
        {kTv, 0x40, shutters, "0.5"},          {kTv, 0x60, shutters, nullptr},
        {kImageQuality, 0x640013, formats, "RAW + Large Fine JPEG"},
        {kImageQuality, 0x112FF0F, formats, nullptr},
        {kSaveTo, kSaveToHost, targets, "Internal RAM"},
        {kSaveTo, 3, targets, "Memory card"},  // card and host: taken to the card, then downloaded
    };
    for (const Case& c : cases) {
        const auto label = LabelOfCode(c.property, c.code, c.choices);
        if (!c.label)
            EXPECT_FALSE(label.has_value()) << std::hex << c.code;
        else
            EXPECT_EQ(label.value_or("<none>").toStdString(), c.label) << std::hex << c.code;
    }

    const QStringList sizes{"6000x4000", "4496x3000", "2992x2000"};
    EXPECT_EQ(LabelOfCode(kImageSize, (4496u << 16) | 3000, sizes).value_or("<none>").toStdString(), "4496x3000");
    EXPECT_FALSE(LabelOfCode(kImageSize, 1, sizes)) << "a named size on a body listing pixels";
    // Code order follows the choices, 1 before 0, and the unreadable "Odd" leaves no gap.
    EXPECT_EQ(CodesOfChoices(kEvfAFMode, {"Wide-area AF", "Face-priority AF", "Odd"}), (QVector<quint32>{1, 0}));

    // Every code of a body's list goes back to the label it came from.
    const QStringList isoChoices{"Auto", "100", "200", "400", "800", "1600", "3200"};
    // A label added to this list must be one CodeOfLabel can read, because the result is
    // dereferenced directly; "Hi 1" would not fit. Each label also needs a code of its own, or the
    // way back could land on another entry.
    for (const QString& label : isoChoices)
        EXPECT_EQ(LabelOfCode(kIsoSpeed, *CodeOfLabel(kIsoSpeed, label), isoChoices), label);
}

TEST(GPhotoProperties, AllowedListsKeepTheBodysOrderAndDropUnknownLabels)
{
    // With "Hi 1" dropped, "200" stands at index 2 of the codes but at index 3 of the choices, so
    // a position in one list cannot be used in the other.
    EXPECT_EQ(CodesOfChoices(kIsoSpeed, {"Auto", "100", "Hi 1", "200"}), (QVector<quint32>{0, 0x48, 0x50}));
    // 0x38 stays ahead of 0x30, which shows that the codes are not sorted.
    EXPECT_EQ(CodesOfChoices(kAv, {"f/8", "f/5.6", "weird"}), (QVector<quint32>{0x38, 0x30}));
    // Two labels of one stop give one code.
    EXPECT_EQ(CodesOfChoices(kWhiteBalance, {"Auto", "AWB White", "Shade", "Shadow"}), (QVector<quint32>{0, 8}));
    // A body that offers no choices yields an empty list, not an error.
    EXPECT_TRUE(CodesOfChoices(kTv, {}).isEmpty());
}

TEST(GPhotoProperties, EveryPropertyOfTheLayerNamesItsWidgets)
{
    // Only the leading name is pinned down. Its place matters because a lookup such as Written
    // stops at the first name the body has, so reordering the names can change which widget is
    // driven.
    struct Case {
        quint32 property;
        const char* first;
    };
    const Case cases[] = {{kAv, "aperture"},           {kTv, "shutterspeed"},          {kIsoSpeed, "iso"},
                          {kWhiteBalance, "whitebalance"}, {kImageQuality, "imageformat"},
                          {kAEModeSelect, "autoexposuremode"}, {kSaveTo, "capturetarget"},
                          {kOwnerName, "ownername"},   {kDriveLensEvf, "manualfocusdrive"},
                          {kImageSize, "imagesize"},   {kEvfAFMode, "liveviewafmode"},
                          {kEvfZoom, "eoszoom"},       {kEvfZoomPosition, "eoszoomposition"},
                          {kEvfDepthOfFieldPreview, "depthoffield"}};
    for (const Case& c : cases) {
        const QStringList names = WidgetNames(c.property);
        // An ASSERT, because front() on an empty list is undefined; it ends the test at the first
        // property without names.
        ASSERT_FALSE(names.isEmpty()) << std::hex << c.property;
        EXPECT_EQ(names.front().toStdString(), c.first);
    }
    // A property libgphoto2 does not carry is absent rather than mapped to some other widget.
    EXPECT_TRUE(WidgetNames(kEvfCoordinateSystem).isEmpty());
}

// The low part of the code is the step size, 1 to 3, and the 0x8000 bit turns the direction from
// near to far, so 0x8002 is "Far 2".
TEST(GPhotoProperties, FocusDriveStepsReachRadioAndRangeWidgets)
{
    const QStringList radio{"Near 1", "Near 2", "Near 3", "None", "Far 1", "Far 2", "Far 3"};
    EXPECT_EQ(FocusDriveLabel(1, radio), std::optional<QString>("Near 1"));
    EXPECT_EQ(FocusDriveLabel(3, radio), std::optional<QString>("Near 3"));
    EXPECT_EQ(FocusDriveLabel(0x8002, radio), std::optional<QString>("Far 2"));
    EXPECT_FALSE(FocusDriveLabel(0, radio));
    EXPECT_FALSE(FocusDriveLabel(4, radio));
    // The low 16 bits alone would read as a valid 1; the stray higher bit has to make the whole
    // code invalid.
    EXPECT_FALSE(FocusDriveLabel(0x10001, radio));
    // A valid step still gives nothing when the radio widget has no entry for it.
    EXPECT_FALSE(FocusDriveLabel(1, {"None"}));
    // Range widgets take a signed distance: near is negative and far positive, so step 1 becomes
    // -10 and 0x8003 becomes +1000.
    EXPECT_EQ(FocusDriveSteps(1), std::optional<float>(-10.f));
    EXPECT_EQ(FocusDriveSteps(0x8003), std::optional<float>(1000.f));
    // A direction without a step size moves nothing.
    EXPECT_FALSE(FocusDriveSteps(0x8000));
}

// Configuration trees as `gphoto2 --list-all-config` prints them, cut down to the live-view widgets of an EOS
// body and of a Nikon body.
const char* kEosTree = R"(/main/actions/eoszoom
Label: Canon EOS Zoom
Type: TEXT
Current: 0
/main/actions/eoszoomposition
Label: Canon EOS Zoom Position
Type: TEXT
Current: 0,0
/main/actions/viewfinder
Label: Canon EOS Viewfinder
Type: TOGGLE
Current: 2
/main/settings/depthoffield
Label: Depth of Field
Type: TEXT
Current: 0
)";

// The text starts right after the opening parenthesis because Tree recognises a widget by a slash
// in the first column. The "Unknown value" choices are kept so that a zoom ratio has to be found
// by its wording and not by its position.
const char* kNikonTree = R"(/main/actions/changeafarea
Label: Set Nikon Autofocus area
Type: TEXT
Current: 0x0
/main/actions/viewfinder
Label: Nikon Viewfinder
Type: TOGGLE
Current: 0
/main/capturesettings/liveviewimagezoomratio
Label: Live View Image Zoom Ratio
Type: RADIO
Current: Entire Display
Choice: 0 Entire Display
Choice: 1 Unknown value 0001
Choice: 2 25%
Choice: 3 Unknown value 0003
Choice: 4 50%
Choice: 5 100%
Choice: 6 200%
Choice: 7 Unknown value 0007
)";

// Reads a dump line by line: a path opens a widget, and the Type and Choice lines after it fill
// that widget in. Label and Current lines match no branch and are ignored. Widgets are keyed by
// the last part of their path, so two paths with the same ending would share one entry.
std::map<QString, WidgetShape> Tree(const char* text)
{
    std::map<QString, WidgetShape> tree;
    // Points into the map, which is sound because std::map does not move its elements on
    // insertion. It stays null until the first path, and the branches below test it for that
    // reason.
    WidgetShape* current = nullptr;
    for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('/')) {
            const QString name = line.section('/', -1);
            current = &tree[name];
            current->name = name;
        } else if (current && line.startsWith("Type: ")) {
            const QString type = line.mid(6);
            current->kind = type == "TEXT"     ? WidgetKind::Text
                            : type == "RANGE"  ? WidgetKind::Range
                            : type == "TOGGLE" ? WidgetKind::Toggle
                            : type == "RADIO"  ? WidgetKind::Radio
                            : type == "MENU"   ? WidgetKind::Menu
                                               : WidgetKind::Other;
        } else if (current && line.startsWith("Choice: ")) {
            // Cuts the "Choice: " prefix and then the index, keeping later spaces: "Choice: 0
            // Entire Display" becomes "Entire Display".
            current->choices << line.mid(8).section(' ', 1);
        }
    }
    return tree;
}

// What the body's driver would be given for the setting: the widget found first and its value.
std::optional<std::pair<QString, WidgetWrite>> Written(const std::map<QString, WidgetShape>& tree, quint32 property,
                                                       qint32 value, qint32 y = 0)
{
    // The first name present in the tree decides. If LiveViewWrite refuses the value for that
    // widget, the result is empty and later names are not tried.
    for (const QString& name : WidgetNames(property))
        if (const auto found = tree.find(name); found != tree.end()) {
            const auto write = LiveViewWrite(property, found->second, value, y);
            return write ? std::optional(std::pair{name, *write}) : std::nullopt;
        }
    return std::nullopt;
}

TEST(GPhotoProperties, LiveViewSettingsReachTheWidgetsOfBothMakers)
{
    const auto eos = Tree(kEosTree), nikon = Tree(kNikonTree);
    struct Case {
        const std::map<QString, WidgetShape>* tree;
        quint32 property;
        qint32 value, y;
        const char* widget;  // nullptr: the body has no such setting or cannot take the value
        const char* text;
    };
    // The same request takes a different form on each body: a position is "1200,800" on the EOS
    // widget and "320x212" on the Nikon one. Zoom 10 is the plain text "10" on the first, while
    // the second gets "200%", the highest percentage in its list. A refusal comes either from the
    // value, as with zoom 5 or a negative coordinate, or from a widget the tree lacks, as with
    // depth of field on the Nikon body.
    const Case cases[] = {
        {&eos, kEvfZoom, 10, 0, "eoszoom", "10"},
        {&eos, kEvfZoom, 1, 0, "eoszoom", "1"},
        {&eos, kEvfZoom, 5, 0, nullptr, nullptr},
        {&eos, kEvfZoomPosition, 1200, 800, "eoszoomposition", "1200,800"},
        {&eos, kEvfZoomPosition, -1, 800, nullptr, nullptr},
        {&eos, kEvfDepthOfFieldPreview, 1, 0, "depthoffield", "1"},
        {&eos, kEvfDepthOfFieldPreview, 0, 0, "depthoffield", "0"},
        {&nikon, kEvfZoom, 10, 0, "liveviewimagezoomratio", "200%"},
        {&nikon, kEvfZoom, 1, 0, "liveviewimagezoomratio", "Entire Display"},
        {&nikon, kEvfZoomPosition, 320, 212, "changeafarea", "320x212"},
        {&nikon, kEvfDepthOfFieldPreview, 1, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto written = Written(*c.tree, c.property, c.value, c.y);
        const std::string what = std::to_string(c.property) + " " + std::to_string(c.value);
        if (!c.widget) {
            EXPECT_FALSE(written) << what;
            continue;
        }
        // Stops the test here, since the next checks dereference the result.
        ASSERT_TRUE(written) << what;
        EXPECT_EQ(written->first.toStdString(), c.widget) << what;
        EXPECT_EQ(written->second.text.toStdString(), c.text) << what;
    }
}

TEST(GPhotoProperties, ASwitchFindsTheWidgetsOwnWordsForOnAndOff)
{
    struct Case {
        WidgetKind kind;
        QStringList choices;
        qint32 value;
        std::optional<WidgetWrite> write;
    };
    // A toggle is written as a number with no text, while a radio or menu gets its own word for
    // the state. "Fast" and "Slow" name neither state, so nothing is written; taking the second
    // entry as "on" would be wrong. For a text widget, 2 is refused because a switch takes 0 or 1.
    const Case cases[] = {
        {WidgetKind::Toggle, {}, 1, WidgetWrite{QString(), 1.f}},
        {WidgetKind::Toggle, {}, 0, WidgetWrite{QString(), 0.f}},
        {WidgetKind::Radio, {"Off", "On"}, 1, WidgetWrite{"On"}},
        {WidgetKind::Menu, {"Disable", "Enable"}, 0, WidgetWrite{"Disable"}},
        {WidgetKind::Radio, {"Fast", "Slow"}, 1, std::nullopt},
        {WidgetKind::Other, {}, 1, std::nullopt},
        {WidgetKind::Text, {}, 2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveViewWrite(kEvfDepthOfFieldPreview, {"depthoffield", c.kind, c.choices}, c.value), c.write)
            << c.choices.join(",").toStdString() << " " << c.value;
    // A ratio list with one named entry has nothing to zoom to.
    EXPECT_FALSE(LiveViewWrite(kEvfZoom,
                               {"liveviewimagezoomratio", WidgetKind::Radio, {"Entire Display", "Unknown value 0002"}},
                               10));
}

TEST(GPhotoProperties, LibraryResultsBecomeTheLayersErrors)
{
    // libgphoto2 reports failures as negative numbers, and some calls return a count on success,
    // so 5 must read as Ok just like GP_OK. Several causes share one error: a failed read, a
    // timeout and an unknown model all count as a lost connection. Codes with no closer meaning,
    // such as the general GP_ERROR, become ErrInternal.
    const std::pair<int, Error> cases[] = {
        {GP_OK, Ok},
        {5, Ok},
        {GP_ERROR_CAMERA_BUSY, ErrDeviceBusy},
        {GP_ERROR_IO_USB_CLAIM, ErrInUse},
        {GP_ERROR_IO_LOCK, ErrInUse},
        {GP_ERROR_NO_SPACE, ErrCardFull},
        {GP_ERROR_NOT_SUPPORTED, ErrUnsupported},
        {GP_ERROR_CANCEL, ErrCancelled},
        {GP_ERROR_BAD_PARAMETERS, ErrRefused},
        {GP_ERROR_IO, ErrDisconnected},
        {GP_ERROR_IO_USB_FIND, ErrDisconnected},
        {GP_ERROR_IO_READ, ErrDisconnected},
        {GP_ERROR_TIMEOUT, ErrDisconnected},
        {GP_ERROR_MODEL_NOT_FOUND, ErrDisconnected},
        {GP_ERROR, ErrInternal},
        {GP_ERROR_CORRUPTED_DATA, ErrInternal},
    };
    for (const auto& [result, error] : cases)
        EXPECT_EQ(ErrorOf(result), error) << result;
}

}  // namespace
