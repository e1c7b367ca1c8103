#include "core/key_bytes.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

// A few keys of a US layout: the layout codes are those of an X11 evdev keymap.
std::optional<platform::KeyForChar> UsLayout(QChar c)
{
    static const std::map<char16_t, platform::KeyForChar> keys = {
        {u'n', {'N', false, 57}},
        {u'z', {'Z', false, 52}},
        {u'~', {0, true, 49}},
        {u'{', {0, true, 34}},
        {u'\u00e3', {0, false, 0}},  // a key the layout reports without any code
    };
    const auto it = keys.find(c.unicode());
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

// "v18+" is virtual key 18 down, "k49-" layout key 49 up.
QString Describe(const QList<KeyEvent>& events)
{
    QStringList parts;
    for (const KeyEvent& e : events) {
        const QString key = e.keyCode ? QString("k%1").arg(e.keyCode) : QString("v%1").arg(e.virtualKey);
        parts << key + (e.down ? "+" : "-");
    }
    return parts.join(' ');
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

}  // namespace

TEST(KeyBytes, MapsEachByteRangeToItsKeyEvents)
{
    struct Case {
        QByteArray keys;
        const char* expected;
    };
    const Case cases[] = {
        {Bytes({254, 239, 255}), "v18+ v123+ v123- v18-"},  // Alt+F12
        {Bytes({65}), "v65+ v65-"},
        {Bytes({97}), "v97+ v97-"},  // keypad 1, not the character "a"
        {Bytes({13, 32, 48, 109}), "v13+ v13- v32+ v32- v48+ v48- v109+ v109-"},
        {Bytes({228}), "v112+ v112-"},
        {Bytes({240, 241, 242, 243, 244}), "v36+ v36- v35+ v35- v38+ v38- v40+ v40- v37+ v37-"},
        {Bytes({245, 246, 247, 248, 249}), "v39+ v39- v33+ v33- v34+ v34- v45+ v45- v46+ v46-"},
        {Bytes({250, 251, 252, 253}), "v16+ v16- v17+ v17-"},
        {Bytes({110, 122}), "k57+ k57- k52+ k52-"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(KeyEventsForBytes(c.keys, UsLayout)).toStdString(), c.expected)
            << c.keys.toHex().toStdString();
}

TEST(KeyBytes, ShiftGoesAroundACharacterOnlyWhileNoModifierIsHeld)
{
    struct Case {
        QByteArray keys;
        const char* expected;
    };
    const Case cases[] = {
        {Bytes({126}), "v16+ k49+ k49- v16-"},
        {Bytes({123, 110}), "v16+ k34+ k34- v16- k57+ k57-"},
        {Bytes({250, 126, 251}), "v16+ k49+ k49- v16-"},
        {Bytes({252, 126, 253}), "v17+ k49+ k49- v17-"},
        {Bytes({254, 126, 255, 126}), "v18+ k49+ k49- v18- v16+ k49+ k49- v16-"},
        // One flag for every modifier: releasing Ctrl clears it although Shift is still down.
        {Bytes({250, 252, 253, 126}), "v16+ v17+ v17- v16+ k49+ k49- v16-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(KeyEventsForBytes(c.keys, UsLayout)).toStdString(), c.expected)
            << c.keys.toHex().toStdString();
}

TEST(KeyBytes, CharactersNoKeyTypesAreLeftOut)
{
    // 127 and 0xC0 have no key on the layout, 0xE3 a key without a code; the keys around them stay.
    EXPECT_EQ(Describe(KeyEventsForBytes(Bytes({65, 127, 0xC0, 0xE3, 66}), UsLayout)).toStdString(),
              "v65+ v65- v66+ v66-");
    // Without a layout no character is typed, but virtual keys are.
    EXPECT_EQ(Describe(KeyEventsForBytes(Bytes({126, 13}), nullptr)).toStdString(), "v13+ v13-");
}

TEST(KeyBytes, LooksUpTheCharacterOfTheByte)
{
    QString asked;
    KeyEventsForBytes(Bytes({110, 126, 0xE3, 65, 239}), [&asked](QChar c) {
        asked += c;
        return std::nullopt;
    });
    EXPECT_EQ(asked, QString::fromUtf8("n~\u00e3"));
}
