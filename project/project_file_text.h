#pragma once

#include "core/text_file.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The top of a project file and its keys as the settings reader searches them, read from the file's bytes
// in one pass: the lines of [PROGRAM] and [PROJECT], and where each of the reader's keys stands.
namespace project_file {

// The reader's keys (lower-case ASCII letters, digits and "_", at most kLongest), each known by its number.
// A text is matched from its end, so that the keys it ends with are found in one walk back over it.
class KeySet {
public:
    static constexpr int kLongest = 16;

    explicit KeySet(const QStringList& keys);
    int count() const { return count_; }

    // The end of a text, case-folded: its last characters, one byte each, the last one highest.
    class Suffix {
    public:
        // A key, or a text of key characters in lower case.
        static constexpr Suffix Of(std::string_view text)
        {
            Suffix s;
            for (size_t i = text.size(); i > 0 && s.add(text[i - 1]);)
                --i;
            return s;
        }
        // The end of a text whose last `length` characters are the last of these, folded, in the order they
        // stand.
        static Suffix Walked(const char (&folded)[kLongest], int length)
        {
            Suffix s;
            std::memcpy(&s.bytes_, folded, sizeof folded);
            // The first of them lowest, as add() leaves them.
            s.bytes_ = length > 0 ? s.bytes_ >> (8 * (kLongest - length)) : 0;
            s.length_ = length;
            return s;
        }
        // One more character (a key character, folded) before those walked; false when no key is that long.
        constexpr bool add(char c)
        {
            if (length_ == kLongest)
                return false;
            bytes_ = (bytes_ << 8) | uchar(c);
            ++length_;
            return true;
        }

    private:
        friend class KeySet;
        // The first characters walked.
        Suffix first(int length) const
        {
            Suffix s;
            s.bytes_ = bytes_ >> (8 * (length_ - length));
            s.length_ = length;
            return s;
        }
        unsigned __int128 bytes_ = 0;
        int length_ = 0;
    };

    // The character of keys a character is, folded to lower case; 0 when no key holds it.
    char keyChar(char16_t c) const { return c < 128 ? chars_[c] : 0; }
    // The key that is exactly the suffix, or -1.
    int keyOf(const Suffix& suffix) const
    {
        if (!((lengths_ >> suffix.length_) & 1))
            return -1;
        for (size_t slot = Slot(suffix.bytes_, bits_);; slot = (slot + 1) & (slots_.size() - 1)) {
            const int key = slots_[slot];
            if (key < 0 || texts_[size_t(key)] == suffix.bytes_)
                return key;
        }
    }
    // f(key) for every key a text ends with, given its end walked back as far as it holds characters of
    // keys (at most kLongest); the key that is the whole of it, or -1.
    template <typename F>
    int forEachKey(const Suffix& walked, F&& f) const
    {
        // Mostly the text is one key: the keys it ends with are that key's own.
        if (const int key = keyOf(walked); key >= 0) {
            f(key);
            for (const int16_t shorter : endKeys_[size_t(key)])
                f(shorter);
            return key;
        }
        for (int length = 1; length < walked.length_; ++length)
            if (const int key = keyOf(walked.first(length)); key >= 0)
                f(key);
        return -1;
    }
    // The key that is exactly the text (ASCII letters in either case), or -1.
    template <typename View>
    int exact(View text) const
    {
        Suffix suffix;
        for (qsizetype i = text.size(); i > 0; --i) {
            const char c = keyChar(char16_t(text[i - 1].unicode()));
            if (!c || !suffix.add(c))
                return -1;
        }
        return keyOf(suffix);
    }

private:
    static size_t Slot(unsigned __int128 bytes, int bits)
    {
        return size_t((uint64_t(bytes) * 0x9E3779B97F4A7C15ull + uint64_t(bytes >> 64) * 0xC2B2AE3D27D4EB4Full) >>
                      (64 - bits));
    }
    std::vector<int16_t> slots_;              // open addressing by the hash of the text: key numbers, -1 free
    std::vector<unsigned __int128> texts_;    // per key, its Suffix
    std::vector<std::vector<int16_t>> endKeys_;  // per key, the shorter keys it ends with
    int bits_ = 0;              // there are 2^bits slots
    int count_ = 0;
    uint32_t lengths_ = 0;      // bit n: some key has n characters
    char chars_[128] = {};
};

// trimmed() of the two views a line is seen through; ASCII is trimmed here, without a call.
inline QLatin1StringView Trimmed(QLatin1StringView text)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && space(*begin))
        ++begin;
    while (end > begin && space(end[-1]))
        --end;
    return QLatin1StringView(begin, end);
}
inline QStringView Trimmed(QStringView text) { return text.trimmed(); }

// One line of a project file: ASCII bytes of the file viewed where they stand, or the line decoded.
class FileLine {
public:
    static constexpr int kUnknown = -2;

    explicit FileLine(QLatin1StringView ascii) : ascii_(ascii), key_(-1) {}
    explicit FileLine(QString text) : text_(std::move(text)) {}

    QString toString() const { return ascii_.data() ? QString(ascii_) : text_; }
    // f(QLatin1StringView) for ASCII bytes, else f(QStringView).
    template <typename F>
    decltype(auto) visit(F&& f) const
    {
        return ascii_.data() ? f(ascii_) : f(QStringView(text_));
    }
    // The reader's key that is the line's text before its first "=", blanks around it left out (letter case
    // ignored); -1 for none; kUnknown when the line was not walked as ASCII bytes.
    int key() const { return key_; }

private:
    friend class ProjectFileText;
    QLatin1StringView ascii_;
    QString text_;
    int key_ = kUnknown;
};

// A value as the reader parses and compares it: the text after its line's first "=", lower-cased unless
// kept as written. ASCII bytes of the file are viewed where they stand.
class SettingValue {
public:
    SettingValue(QLatin1StringView ascii, bool keepCase) : ascii_(ascii), keepCase_(keepCase) {}
    SettingValue(QStringView text, bool keepCase);

    QString toString() const;
    // The value is this text (in lower case unless the case is kept).
    bool is(QLatin1StringView text) const;
    // The value as QString reads a decimal number; nullopt when it is none.
    std::optional<qint32> toInt() const;

private:
    QLatin1StringView ascii_;
    bool keepCase_ = false;
    QString text_;  // when not ASCII: decoded, lower-cased unless kept
};

class ProjectFileText {
public:
    // The lines not split yet are walked as bytes; lines split already as they are.
    ProjectFileText(text_file::LazyLines& lines, const KeySet& keys);

    // A line that contains "[PROGRAM]" exists; the lines after the first such line up to the next section header.
    bool program() const { return program_; }
    const std::vector<FileLine>& programLines() const { return programLines_; }
    // The [PROGRAM] lines are followed by [PROJECT]; its lines up to the next section header.
    bool projectSection() const { return projectSection_; }
    const std::vector<FileLine>& projectLines() const { return projectLines_; }

    // Where a key stands: ordered positions in the file, `after` the place of the lines below its line.
    struct Found {
        int hit = -1;
        qint64 after = 0;
        explicit operator bool() const { return hit >= 0; }
    };
    static constexpr qint64 kEnd = std::numeric_limits<qint64>::max();  // past the last line
    static constexpr qint64 kTop = 0;
    // The first line at or after `from` (kTop, or a Found's `after`) that contains the key followed by "=",
    // letter case ignored as QString ignores it. key is one of the set's keys.
    Found find(const KeySet::Suffix& key, qint64 from) const;
    FileLine line(const Found& found) const;
    // The text after the first "=" of the line found.
    SettingValue value(const Found& found, bool keepCase) const;

private:
    struct Hit {
        qint64 at;     // a line number, or the byte of the "=" in the file
        qint64 begin;  // the line: its number, or its bytes begin..end
        qint64 end;
        qint64 value;  // in bytes: where the text after its line's first "=" begins
        int next = -1;  // the next hit of the same key
    };
    // Where a line of bytes stands, and the byte after its first "="; -1 while not known.
    struct Span {
        qint64 begin = -1;
        qint64 end = -1;
        qint64 value = -1;
    };
    void addHit(int key, const Hit& hit);
    void readBytes();
    // The keys before the "=" at the byte eq, in the line given or one looked for (then filled in); the key
    // that is all the key characters before the "=", and where the characters walked begin.
    std::pair<int, qint64> walkBytes(qint64 eq, Span& line);
    void walkEquals(qint64 from, qint64 to);
    void readLines(const QStringList& lines);
    void indexLine(QStringView line, qint64 number);
    // nextLine(lines) appends the line after the last one read to lines; false past the last line.
    template <typename NextLine>
    void readSections(NextLine nextLine);
    FileLine byteLine(qint64 begin, qint64 end) const;
    bool utf8() const;

    const KeySet& keys_;
    QByteArray bytes_;            // the file, when read from its bytes
    const QStringList* lines_ = nullptr;  // else its lines
    mutable std::optional<bool> utf8_;  // the whole file is UTF-8, once asked
    bool program_ = false;
    bool projectSection_ = false;
    std::vector<FileLine> programLines_;
    std::vector<FileLine> projectLines_;
    std::vector<Hit> hits_;
    std::vector<int> first_;  // per key, its first hit
    std::vector<int> last_;
};

}  // namespace project_file
