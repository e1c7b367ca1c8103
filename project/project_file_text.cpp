#include "project/project_file_text.h"

#include <QByteArrayView>
#include <QVarLengthArray>

#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace project_file {

namespace {

// Where the line of bytes that starts at `at` ends (its CR or LF, or n), with the places of its "=" signs
// and whether a byte of it is beyond ASCII. Sixteen bytes are looked at in each step where the processor has
// vectors for it.
qsizetype ScanLine(const char* data, qsizetype at, qsizetype n, QVarLengthArray<qsizetype, 8>& equals, bool& high)
{
    qsizetype i = at;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), eq = _mm_set1_epi8('=');
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned ends = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
        // The bytes before the line's end, all sixteen when it ends further on.
        const unsigned in = ends ? (1u << __builtin_ctz(ends)) - 1 : 0xFFFFu;
        high = high || (unsigned(_mm_movemask_epi8(block)) & in);
        for (unsigned signs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, eq))) & in; signs; signs &= signs - 1)
            equals.append(i + __builtin_ctz(signs));
        if (ends)
            return i + __builtin_ctz(ends);
    }
#endif
    for (; i < n && data[i] != '\n' && data[i] != '\r'; ++i) {
        high = high || uchar(data[i]) >= 0x80;
        if (data[i] == '=')
            equals.append(i);
    }
    return i;
}

// The run of ASCII letters, digits and "_" that ends before the byte eq, at most KeySet::kLongest of them,
// folded to lower case into the end of folded, and its length; false when the sixteen bytes before eq are
// not all ASCII (or fewer than sixteen), which the caller walks byte by byte. The run may be longer than the
// key characters would make it, but no key holds another character, so it ends in the same keys; and it
// is a key exactly when all of it is key characters.
bool AsciiKeyRun(const char* data, qsizetype eq, char* folded, int& length)
{
#ifdef __SSE2__
    static_assert(KeySet::kLongest == 16);
    if (eq < 16)
        return false;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + eq - 16));
    if (_mm_movemask_epi8(v))
        return false;
    // Signed compares suffice: every byte is below 0x80.
    const auto within = [&v](char low, char high) {
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(low - 1))), _mm_cmplt_epi8(v, _mm_set1_epi8(char(high + 1))));
    };
    const __m128i upper = within('A', 'Z');
    const __m128i key = _mm_or_si128(_mm_or_si128(within('a', 'z'), upper),
                                     _mm_or_si128(within('0', '9'), _mm_cmpeq_epi8(v, _mm_set1_epi8('_'))));
    const unsigned others = ~unsigned(_mm_movemask_epi8(key)) & 0xFFFFu;
    length = others ? __builtin_clz(others) - 16 : 16;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
    return true;
#else
    return false;
#endif
}

bool IsAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool IsHeader(const FileLine& line)
{
    return line.visit([](auto text) {
        const auto t = Trimmed(text);
        return t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']');
    });
}

}  // namespace

KeySet::KeySet(const QStringList& keys) : count_(int(keys.size()))
{
    bits_ = 4;
    while ((size_t(1) << bits_) < size_t(keys.size()) * 2)
        ++bits_;
    slots_.assign(size_t(1) << bits_, -1);
    std::vector<Suffix> walked;
    for (int k = 0; k < keys.size(); ++k) {
        const QByteArray key = keys.at(k).toLatin1();
        Q_ASSERT(key.size() <= kLongest);
        for (const char c : key) {
            chars_[uchar(c)] = c;
            if (c >= 'a' && c <= 'z')
                chars_[uchar(c - 0x20)] = c;
        }
        const Suffix suffix = Suffix::Of(std::string_view(key.constData(), size_t(key.size())));
        lengths_ |= uint32_t(1) << suffix.length_;
        size_t slot = Slot(suffix.bytes_, bits_);
        while (slots_[slot] >= 0)
            slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = int16_t(k);
        texts_.push_back(suffix.bytes_);
        walked.push_back(suffix);
    }
    endKeys_.resize(walked.size());
    for (size_t k = 0; k < walked.size(); ++k)
        for (int length = 1; length < walked[k].length_; ++length)
            if (const int shorter = keyOf(walked[k].first(length)); shorter >= 0)
                endKeys_[k].push_back(int16_t(shorter));
}

SettingValue::SettingValue(QStringView text, bool keepCase) : text_(keepCase ? text.toString() : text.toString().toLower())
{
}

QString SettingValue::toString() const
{
    if (!ascii_.data())
        return text_;
    QString text(ascii_);
    return keepCase_ ? text : std::move(text).toLower();
}

bool SettingValue::is(QLatin1StringView text) const
{
    if (!ascii_.data())
        return text_ == text;
    if (ascii_.size() != text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = ascii_.data()[i];
        if ((keepCase_ || c < 'A' || c > 'Z' ? c : char(c + 0x20)) != text.data()[i])
            return false;
    }
    return true;
}

std::optional<qint32> SettingValue::toInt() const
{
    // Nearly every value is a few digits: those are read here, the rest as QString reads numbers.
    const auto digits = [](auto text) -> std::optional<qint32> {
        const qsizetype sign = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+');
        if (text.size() <= sign || text.size() - sign > 9)
            return std::nullopt;
        qint32 value = 0;
        for (qsizetype i = sign; i < text.size(); ++i) {
            const char16_t c = char16_t(text[i].unicode());
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        return text[0] == u'-' ? -value : value;
    };
    if (const auto value = ascii_.data() ? digits(ascii_) : digits(QStringView(text_)))
        return value;
    bool ok = false;
    const int value = toString().toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

ProjectFileText::ProjectFileText(text_file::LazyLines& lines, const KeySet& keys)
    : keys_(keys), first_(size_t(keys.count()), -1), last_(size_t(keys.count()), -1)
{
    if (const QByteArray* bytes = lines.unsplit()) {
        bytes_ = *bytes;
        readBytes();
    } else {
        readLines(lines.all());
    }
}

template <typename NextLine>
void ProjectFileText::readSections(NextLine nextLine)
{
    // [PROGRAM] runs to the next section header; a "[" inside a line does not end it.
    std::vector<FileLine>* lines = &programLines_;
    while (nextLine(*lines)) {
        const FileLine& line = lines->back();
        if (!IsHeader(line))
            continue;
        const bool project = lines == &programLines_ &&
                             line.visit([](auto text) { return Trimmed(text) == QLatin1StringView("[PROJECT]"); });
        lines->pop_back();
        if (!project)
            return;
        projectSection_ = true;
        lines = &projectLines_;
    }
}

void ProjectFileText::readLines(const QStringList& lines)
{
    lines_ = &lines;
    qsizetype i = 0;
    while (i < lines.size() && !lines.at(i).contains(u"[PROGRAM]"))
        ++i;
    program_ = i < lines.size();
    if (program_) {
        readSections([&](std::vector<FileLine>& into) {
            if (++i >= lines.size())
                return false;
            into.emplace_back(lines.at(i));
            return true;
        });
    }
    for (qsizetype n = 0; n < lines.size(); ++n)
        indexLine(lines.at(n), n);
}

void ProjectFileText::indexLine(QStringView line, qint64 number)
{
    for (qsizetype eq = line.indexOf(u'='); eq >= 0; eq = line.indexOf(u'=', eq + 1)) {
        KeySet::Suffix walked;
        for (qsizetype p = eq; p > 0; --p) {
            const char16_t u = line[p - 1].unicode();
            const char c = keys_.keyChar(u < 0x80 ? u : char16_t(QChar::toCaseFolded(char32_t(u))));
            if (!c || !walked.add(c))
                break;
        }
        keys_.forEachKey(walked, [&](int key) { addHit(key, {number, number, number, 0}); });
    }
}

bool ProjectFileText::utf8() const
{
    // The whole file decides the encoding, as the line splitting does.
    if (!utf8_)
        utf8_ = bytes_.isValidUtf8();
    return *utf8_;
}

void ProjectFileText::readBytes()
{
    const qsizetype n = bytes_.size();
    // The lines below the [PROGRAM] line are split as far as its section and [PROJECT] go, and walked line
    // by line; before and after them only the "=" signs are looked for.
    const qsizetype programAt = bytes_.indexOf("[PROGRAM]");
    program_ = programAt >= 0;
    const qsizetype head = program_ ? text_file::FindLineEnd(bytes_, programAt).next : n;
    hits_.reserve(256);
    walkEquals(0, head);
    qsizetype at = head;
    if (program_) {
        programLines_.reserve(16);
        projectLines_.reserve(128);
        readSections([&](std::vector<FileLine>& into) {
            if (at >= n)
                return false;
            // One pass over the line: where it ends, its "=" signs and whether it is ASCII.
            const char* data = bytes_.constData();
            QVarLengthArray<qsizetype, 8> equals;
            bool high = false;
            const qsizetype end = ScanLine(data, at, n, equals, high);
            // Made in place: a line built aside and moved in costs more than the rest of its walk.
            FileLine& line = high ? into.emplace_back(text_file::DecodeLine(QByteArrayView(data + at, data + end), utf8(), at == 0))
                                  : into.emplace_back(QLatin1StringView(data + at, end - at));
            Span span{at, end, equals.isEmpty() ? -1 : equals[0] + 1};
            for (const qsizetype eq : equals) {
                const auto [key, begin] = walkBytes(eq, span);
                // The key the line starts with, blanks before it left out (ASCII lines only): only blanks stand
                // before the key characters, so this is the line's first "=".
                if (!high && key >= 0 && Trimmed(QLatin1StringView(data + at, data + begin)).isEmpty())
                    line.key_ = key;
            }
            at = qMin(n, end + (end + 1 < n && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1));
            return true;
        });
    }
    walkEquals(at, n);
}

void ProjectFileText::walkEquals(qint64 from, qint64 to)
{
    const char* data = bytes_.constData();
    for (const char* eq = data + from; (eq = static_cast<const char*>(std::memchr(eq, '=', size_t(data + to - eq)))); ++eq) {
        Span unknown;
        walkBytes(eq - data, unknown);
    }
}

std::pair<int, qint64> ProjectFileText::walkBytes(qint64 eq, Span& line)
{
    const char* data = bytes_.constData();
    // The key characters before the "=", folded, gathered from the last one back and read as one suffix.
    char folded[KeySet::kLongest] = {};
    int walkedLength = 0;
    qsizetype p = eq;
    if (AsciiKeyRun(data, eq, folded, walkedLength))
        p = eq - walkedLength;
    else while (p > 0 && walkedLength < KeySet::kLongest) {
        const uchar b = uchar(data[p - 1]);
        char c = keys_.keyChar(b);
        qsizetype width = 1;
        // Of the letters beyond ASCII only the long s and the Kelvin sign fold to ASCII letters (s and k); no
        // byte of Windows-1250 does.
        if (!c && b == 0xBF && p >= 2 && uchar(data[p - 2]) == 0xC5 && utf8()) {
            c = keys_.keyChar(u's');
            width = 2;
        } else if (!c && b == 0xAA && p >= 3 && uchar(data[p - 2]) == 0x84 && uchar(data[p - 3]) == 0xE2 && utf8()) {
            c = keys_.keyChar(u'k');
            width = 3;
        }
        if (!c)
            break;
        folded[KeySet::kLongest - ++walkedLength] = c;
        p -= width;
    }
    const KeySet::Suffix walked = KeySet::Suffix::Walked(folded, walkedLength);
    const int whole = keys_.forEachKey(walked, [&](int key) {
        if (line.begin < 0) {
            const qsizetype n = bytes_.size();
            line.begin = p;
            while (line.begin > 0 && data[line.begin - 1] != '\n' && data[line.begin - 1] != '\r')
                --line.begin;
            line.end = eq;
            while (line.end < n && data[line.end] != '\n' && data[line.end] != '\r')
                ++line.end;
        }
        if (line.value < 0)
            line.value = static_cast<const char*>(std::memchr(data + line.begin, '=', size_t(eq + 1 - line.begin))) - data + 1;
        addHit(key, {eq, line.begin, line.end, line.value});
    });
    return {whole, p};
}

FileLine ProjectFileText::byteLine(qint64 begin, qint64 end) const
{
    const QByteArrayView bytes = QByteArrayView(bytes_).sliced(begin, end - begin);
    if (IsAscii(bytes))
        return FileLine(QLatin1StringView(bytes.data(), bytes.size()));
    return FileLine(text_file::DecodeLine(bytes, utf8(), begin == 0));
}

void ProjectFileText::addHit(int key, const Hit& found)
{
    const int hit = int(hits_.size());
    hits_.push_back(found);
    int& last = last_[size_t(key)];
    (last < 0 ? first_[size_t(key)] : hits_[size_t(last)].next) = hit;
    last = hit;
}

ProjectFileText::Found ProjectFileText::find(const KeySet::Suffix& key, qint64 from) const
{
    const int id = keys_.keyOf(key);
    Q_ASSERT(id >= 0);
    for (int h = id < 0 ? -1 : first_[size_t(id)]; h >= 0; h = hits_[size_t(h)].next) {
        const Hit& hit = hits_[size_t(h)];
        if (hit.at >= from)
            return {h, lines_ ? hit.at + 1 : hit.end};
    }
    return {};
}

FileLine ProjectFileText::line(const Found& found) const
{
    const Hit& hit = hits_[size_t(found.hit)];
    return lines_ ? FileLine(lines_->at(hit.begin)) : byteLine(hit.begin, hit.end);
}

SettingValue ProjectFileText::value(const Found& found, bool keepCase) const
{
    const Hit& hit = hits_[size_t(found.hit)];
    if (lines_) {
        const QStringView line = lines_->at(hit.begin);
        return SettingValue(line.sliced(line.indexOf(u'=') + 1), keepCase);
    }
    const QByteArrayView text(bytes_.constData() + hit.value, bytes_.constData() + hit.end);
    if (IsAscii(text))
        return SettingValue(QLatin1StringView(text.data(), text.size()), keepCase);
    return SettingValue(QStringView(text_file::DecodeLine(text, utf8(), false)), keepCase);
}

}  // namespace project_file
