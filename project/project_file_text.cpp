#include "project/project_file_text.h"

#include <QByteArrayView>

#include <cstring>
#include <optional>

namespace project_file {

namespace {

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
    while ((size_t(1) << bits_) < size_t(keys.size()) * 4)
        ++bits_;
    table_.resize(size_t(1) << bits_);
    std::vector<Suffix> walked;
    for (int k = 0; k < keys.size(); ++k) {
        const QByteArray key = keys.at(k).toLatin1();
        Q_ASSERT(key.size() <= kLongest);
        for (const char c : key) {
            chars_[uchar(c)] = c;
            if (c >= 'a' && c <= 'z')
                chars_[uchar(c - 0x20)] = c;
        }
        const Suffix suffix = Suffix::Of(QLatin1StringView(key));
        lengths_ |= uint32_t(1) << suffix.length_;
        size_t slot = Slot(suffix.bytes_, bits_);
        while (table_[slot].key >= 0)
            slot = (slot + 1) & (table_.size() - 1);
        table_[slot] = {suffix.bytes_, k};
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
        keys_.forEachKey(walked, [&](int key) { addHit(key, number, number, number); });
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
    const char* data = bytes_.constData();
    const qsizetype n = bytes_.size();
    const qsizetype programAt = bytes_.indexOf("[PROGRAM]");
    program_ = programAt >= 0;
    if (program_) {
        qsizetype begin = programAt;
        while (begin > 0 && data[begin - 1] != '\n' && data[begin - 1] != '\r')
            --begin;
        qsizetype at = text_file::FindLineEnd(bytes_, begin).next;
        programLines_.reserve(16);
        projectLines_.reserve(128);
        readSections([&](std::vector<FileLine>& into) {
            if (at >= n)
                return false;
            const text_file::LineEnd end = text_file::FindLineEnd(bytes_, at);
            into.push_back(byteLine(at, end.end));
            at = end.next;
            return true;
        });
    }

    // Each "=" ends the keys its line holds there: the text before it is walked back through the keys.
    for (const char* found = data; (found = static_cast<const char*>(std::memchr(found, '=', size_t(data + n - found))));
         ++found) {
        const qsizetype eq = found - data;
        KeySet::Suffix walked;
        qsizetype p = eq;
        while (p > 0) {
            const uchar b = uchar(data[p - 1]);
            char c = keys_.keyChar(b);
            qsizetype width = 1;
            // Of the letters beyond ASCII only the long s and the Kelvin sign fold to ASCII letters (s and
            // k); no byte of Windows-1250 does.
            if (!c && b == 0xBF && p >= 2 && uchar(data[p - 2]) == 0xC5 && utf8()) {
                c = keys_.keyChar(u's');
                width = 2;
            } else if (!c && b == 0xAA && p >= 3 && uchar(data[p - 2]) == 0x84 && uchar(data[p - 3]) == 0xE2 && utf8()) {
                c = keys_.keyChar(u'k');
                width = 3;
            }
            if (!c || !walked.add(c))
                break;
            p -= width;
        }
        qsizetype begin = -1, end = -1;
        keys_.forEachKey(walked, [&](int key) {
            if (begin < 0) {
                begin = p;
                while (begin > 0 && data[begin - 1] != '\n' && data[begin - 1] != '\r')
                    --begin;
                end = eq;
                while (end < n && data[end] != '\n' && data[end] != '\r')
                    ++end;
            }
            addHit(key, eq, begin, end);
        });
    }
}

FileLine ProjectFileText::byteLine(qint64 begin, qint64 end) const
{
    const QByteArrayView bytes = QByteArrayView(bytes_).sliced(begin, end - begin);
    if (IsAscii(bytes))
        return FileLine(QLatin1StringView(bytes.data(), bytes.size()));
    return FileLine(text_file::DecodeLine(bytes, utf8(), begin == 0));
}

void ProjectFileText::addHit(int key, qint64 at, qint64 begin, qint64 end)
{
    const int hit = int(hits_.size());
    hits_.push_back({at, begin, end});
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
    const char* data = bytes_.constData();
    const auto* eq = static_cast<const char*>(std::memchr(data + hit.begin, '=', size_t(hit.end - hit.begin)));
    const QByteArrayView text(eq + 1, data + hit.end);
    if (IsAscii(text))
        return SettingValue(QLatin1StringView(text.data(), text.size()), keepCase);
    return SettingValue(QStringView(text_file::DecodeLine(text, utf8(), false)), keepCase);
}

}  // namespace project_file
