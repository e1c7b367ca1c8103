/*
 * Holds the timeline's rows and the operations on them: reading and writing their text, forming
 * numbers and timecodes, and editing exposures. An exposure is a frame row followed by X-frames,
 * rows whose file text ends with "*". Numbers and timecodes are not stored per row but come from
 * the runs in Numbering, by row index. Several edits leave stars that no longer fit their
 * neighbours, and FinalizeAction then sets the stars and the numbering right from a given row on.
 * Parsing and FormatLines share one line layout, which SameText checks without building the lines.
 */
#include "timeline/xseq_rows.h"

#include "core/numbers.h"
#include "core/talmo_str.h"
#include "core/text_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xseq {

namespace {

const QString Star = QStringLiteral("*");
const QString Join = QStringLiteral("**");

// The view points into the text passed in, which must outlive it.
QStringView FileView(const QString& fileText)
{
    return QStringView(fileText).chopped(fileText.endsWith(u'*') ? 1 : 0);
}

// A set of names looked up without making strings: it keeps views of the names put in, which outlive it,
// each hashed as it stands or as QString::toLower lower-cases it. Lower-cased, ASCII names (nearly all) are
// lowered unit by unit; a name with other letters is lowered by Qt into a copy. Names go in and are looked
// up many at a time: the slot of a name some places further on is fetched from memory while the earlier
// ones are handled, since in a big set nearly every slot is a cache miss.
class NameSet {
public:
    NameSet(const std::vector<QStringView>& names, bool lowerCase) : lower_(lowerCase)
    {
        // A power of two lets a mask stand in for a remainder, and twice the names leaves at least
        // half the slots free, so each probe meets a free slot and ends. 100 names give 256 slots.
        size_t size = 16;
        while (size < names.size() * 2)
            size *= 2;
        slots_.resize(size);
        const std::vector<QStringView> keys = this->keys(names, copies_);
        const std::vector<uint32_t> hashes = hashesOf(keys);
        for (size_t i = 0; i < keys.size(); ++i) {
            prefetch(hashes, i);
            size_t at = hashes[i] & (slots_.size() - 1);
            // Probes from the hash's own slot onward, wrapping at the end, until it finds the same
            // name or a free slot. A name put in twice thus takes one slot.
            for (; slots_[at].data; at = (at + 1) & (slots_.size() - 1))
                if (slots_[at].hash == hashes[i] && same(slots_[at].view(), keys[i]))
                    break;
            if (!slots_[at].data)
                slots_[at] = {keys[i].data(), uint32_t(keys[i].size()), hashes[i]};
        }
    }

    // For each name, whether the set holds it.
    std::vector<bool> contains(const std::vector<QStringView>& names) const
    {
        // Owns the lowered names that the keys view, so it must live until the lookups are done.
        std::vector<QString> lowered;
        const std::vector<QStringView> keys = this->keys(names, lowered);
        const std::vector<uint32_t> hashes = hashesOf(keys);
        std::vector<bool> found(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            prefetch(hashes, i);
            for (size_t at = hashes[i] & (slots_.size() - 1); slots_[at].data; at = (at + 1) & (slots_.size() - 1))
                if (slots_[at].hash == hashes[i] && same(slots_[at].view(), keys[i])) {
                    found[i] = true;
                    break;
                }
        }
        return found;
    }

private:
    struct Slot {
        // Null marks a free slot, which ends a probe.
        const QChar* data = nullptr;
        uint32_t size = 0;
        uint32_t hash = 0;
        QStringView view() const { return QStringView(data, size); }
    };
    static constexpr size_t kAhead = 8;

    void prefetch(const std::vector<uint32_t>& hashes, size_t i) const
    {
        // The last names have nothing that far ahead; without the test the hash would be read past
        // the end.
        if (i + kAhead < hashes.size())
            __builtin_prefetch(&slots_[hashes[i + kAhead] & (slots_.size() - 1)]);
    }
    char16_t unit(QChar c) const
    {
        // Used for the hash as well as the comparison, so two names that differ only in ASCII case
        // also land on the same hash.
        const char16_t u = c.unicode();
        return lower_ && u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    }
    // The names as the set compares them: names beyond ASCII lowered into copies when it ignores case.
    std::vector<QStringView> keys(const std::vector<QStringView>& names, std::vector<QString>& copies) const
    {
        std::vector<QStringView> keys(names);
        if (!lower_)
            return keys;
        for (QStringView& key : keys) {
            // Gathers the bits above 0x7F of all units: anything but zero means that the name
            // holds a character beyond ASCII.
            char16_t high = 0;
            for (const QChar c : key)
                high |= c.unicode() & 0xFF80;
            if (high) {
                copies.push_back(key.toString().toLower());
                key = copies.back();  // a QString's text stays where it is when the QString moves
            }
        }
        return keys;
    }
    std::vector<uint32_t> hashesOf(const std::vector<QStringView>& keys) const
    {
        std::vector<uint32_t> hashes(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            uint64_t h = 0xcbf29ce484222325ull;
            for (const QChar c : keys[i])
                h = (h ^ unit(c)) * 0x100000001b3ull;
            // The upper half is folded into the lower, so the bits kept, and the low ones the slot
            // mask takes, depend on both.
            hashes[i] = uint32_t(h ^ (h >> 32));
        }
        return hashes;
    }
    bool same(QStringView a, QStringView b) const
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (unit(a[i]) != unit(b[i]))
                return false;
        return true;
    }

    bool lower_;
    std::vector<Slot> slots_;
    std::vector<QString> copies_;  // the lowered copies the set views
};

// Frame names are nearly always ASCII, whose case is folded here; other letters go to Qt's folding.
bool SameFile(const QString& a, const QString& b)
{
    if (a.constData() == b.constData() && a.size() == b.size())
        return true;  // one shared text, as read for the X-frames of an exposure
    // The star is left out on both sides, so a frame and its X-frame compare as the same file.
    const QStringView x = FileView(a), y = FileView(b);
    if (x.size() != y.size())
        return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < x.size(); ++i) {
        const char16_t c = x[i].unicode(), d = y[i].unicode();
        if (c == d)
            continue;
        // All units before this one matched, so only the rest goes to Qt.
        if (c >= 0x80 || d >= 0x80)
            return x.mid(i).compare(y.mid(i), Qt::CaseInsensitive) == 0;
        if (lower(c) != lower(d))
            return false;
    }
    return true;
}

Row NewRow(const QString& file, bool marked)
{
    Row row;
    row.file = file;
    row.marked = marked;
    return row;
}

// [first, end) of the exposure that starts at `first`.
int ExposureEnd(const Rows& rows, int first)
{
    // The first row counts whatever its own text, so the result lies beyond `first` and loops over
    // exposures always advance. For a, a*, a*, b the exposure at 0 ends at 3.
    int end = first + 1;
    while (end < int(rows.size()) && IsXFrame(rows[size_t(end)]))
        ++end;
    return end;
}

bool AnyMarked(const Rows& rows, int first, int end)
{
    for (int i = first; i < end; ++i)
        if (rows[size_t(i)].marked)
            return true;
    return false;
}

}  // namespace

bool IsXFrame(const Row& row)
{
    return row.file.endsWith(u'*');
}

QString FileOf(const QString& fileText)
{
    return fileText.endsWith(u'*') ? fileText.chopped(1) : fileText;
}

void Numbering::Renumber(int from, int firstNumber, double fps)
{
    from = std::max(from, 0);
    // Runs that start at or after `from` are replaced, while rows above keep theirs. With runs at
    // 0, 10 and 20, renumbering from 10 drops the last two and adds one at 10, unless the run at 0
    // already has the same values.
    while (!runs_.empty() && runs_.back().from >= from)
        runs_.pop_back();
    // A run's texts depend on the row index alone, so an equal run above simply goes on.
    if (runs_.empty() || runs_.back().firstNumber != firstNumber || runs_.back().fps != fps)
        runs_.push_back({from, firstNumber, fps});
}

std::pair<const Numbering::Run*, int> Numbering::RunOf(int row) const
{
    // Finds the first run that starts after the row; the one before it applies, up to the row
    // where the found one starts, or without limit when there is none.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), row, [](int r, const Run& run) { return r < run.from; });
    // A row above the first run takes that run's values. This needs at least one run to exist.
    if (after == runs_.begin())
        ++after;
    return {&*std::prev(after), after == runs_.end() ? std::numeric_limits<int>::max() : after->from};
}

QString Numbering::Number(int row) const
{
    // Forms both texts for a single row; loops over many rows keep one Walk and call Next, which
    // is cheaper.
    return Walk(*this, row).number().toString();
}

QString Numbering::Timecode(int row) const
{
    return Walk(*this, row).timecode().toString();
}

void Numbering::Walk::Form(int row)
{
    static_assert(sizeof timecode_ / sizeof timecode_[0] == talmo_str::TimecodeCapacity);
    row_ = row;
    const auto [run, end] = numbering_.RunOf(row);
    runEnd_ = end;
    // The index counts from the top of the table, not from the start of the run: with first number
    // 1, row 24 shows 25 in whichever run it lies.
    value_ = qint64(run->firstNumber) + row;
    char digits[sizeof number_ / sizeof number_[0]];
    // std::to_chars writes plain chars, so the digits are made here and then widened into number_.
    const auto last = std::to_chars(digits, digits + sizeof digits, value_).ptr;
    std::copy(digits, last, number_);
    numberLength_ = last - digits;
    fps_ = Round(run->fps);
    // The frame within the second, at the rounded rate: row 25 at 24 gives 1. Next relies on it to
    // see when a second ends.
    frame_ = fps_ > 0 ? row % fps_ : 0;
    timecodeLength_ = talmo_str::FramesToTimecodeFChars(timecode_, row, run->fps);
}

void Numbering::Walk::Next()
{
    // Bumping the last digit in place fails when a 9 would carry, when a negative number counts
    // toward zero, and at the end of a run, of a second or of two-digit frames; those rows are
    // formed anew. At 24 frames, row 23 can follow row 22 in place, but row 24 is formed.
    if (row_ + 1 >= runEnd_ || value_ < 0 || number_[numberLength_ - 1] == u'9' || fps_ <= 0 || frame_ + 1 >= fps_ ||
        frame_ + 1 >= 100) {
        Form(row_ + 1);
        return;
    }
    // The same second, and a frames field that stays two digits at the end of the timecode.
    ++row_;
    ++value_;
    ++number_[numberLength_ - 1];
    ++frame_;
    timecode_[timecodeLength_ - 2] = char16_t(u'0' + frame_ / 10);
    timecode_[timecodeLength_ - 1] = char16_t(u'0' + frame_ % 10);
}

QStringList FormatLines(const Rows& rows, int first, int last)
{
    // An empty table is written as the single line " ", which ReadLine takes for the end of the
    // rows.
    if (rows.empty())
        return {QStringLiteral(" ")};
    if (first < 0)
        first = 0;
    // A negative or too large `last` means the last row. A `first` beyond it gives an empty list:
    // with 3 rows, first 5 meets last 2.
    if (last < 0 || last >= int(rows.size()))
        last = int(rows.size()) - 1;
    QStringList lines;
    if (last >= first) {
        lines.reserve(last - first + 1);
        Numbering::Walk texts(rows.numbering, first);
        for (int i = first; i <= last; ++i, texts.Next()) {
            const Row& row = rows[size_t(i)];
            const QStringView numberText = texts.number();
            const QStringView timecodeText = texts.timecode();
            QString line;
            // The 6 covers the four commas and the mark, so the line is built without growing its
            // buffer.
            line.reserve(row.caption.size() + numberText.size() + timecodeText.size() + row.file.size() + 6);
            line += row.caption;
            line += u',';
            line += numberText;
            line += u',';
            line += timecodeText;
            line += u',';
            line += row.file;
            line += u',';
            line += row.marked ? u'1' : u'0';
            lines.append(std::move(line));
        }
    }
    return lines;
}

bool IsFrameName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Printable ASCII without a separator, nearly every name, passes without a branch per character.
    unsigned other = 0;
    // Subtracting 0x20 wraps units below it around to large values, so one comparison tests both
    // bounds: 0x1F becomes 0xFFFF and 0x7F becomes 0x5F, both refused, while 0x20 to 0x7E pass.
    for (const QChar c : name)
        other |= unsigned(char16_t(c.unicode() - 0x20) >= 0x5F) | unsigned(c == u'/') | unsigned(c == u'\\');
    if (other == 0)
        return true;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\')
            return false;
        // Letters beyond ASCII are allowed here; only control characters are refused.
        if ((c.unicode() < 0x20 || c.unicode() >= 0x7f) && c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {

// Where a line's fields end: its first three commas and its last (-1 for none).
struct Commas {
    qsizetype at[3] = {-1, -1, -1};
    qsizetype last = -1;
    int found = 0;
    void add(qsizetype i)
    {
        // Commas after the third move only `last`, so `found` stops at 3 and a file name may hold
        // commas of its own.
        if (found < 3)
            at[found++] = i;
        last = i;
    }
};

// Where the line that starts at `start` ends (its CR or LF, or n), with its commas (counted from its
// start). Eight units are looked at in each step where the processor has vectors for it.
qsizetype ScanLine(const char16_t* units, qsizetype start, qsizetype n, Commas& commas)
{
    qsizetype i = start;
#ifdef __SSE2__
    const __m128i comma = _mm_set1_epi16(','), lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r');
    const __m128i zero = _mm_setzero_si128();
    // Each 16-bit result of a comparison is packed to a byte and then to one bit, so bit k stands
    // for unit i + k of the block.
    const auto bits = [&](__m128i mask) { return unsigned(_mm_movemask_epi8(_mm_packs_epi16(mask, zero))); };
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const unsigned ends = bits(_mm_or_si128(_mm_cmpeq_epi16(block, lf), _mm_cmpeq_epi16(block, cr)));
        // Keeps only the commas before the line end: an end at unit 5 gives the mask 0x1F, units 0
        // to 4. Commas behind it belong to the next line.
        const unsigned in = ends ? (1u << __builtin_ctz(ends)) - 1 : 0xFFu;
        // Clearing the lowest set bit each time hands the commas over from left to right, as
        // Commas needs.
        for (unsigned found = bits(_mm_cmpeq_epi16(block, comma)) & in; found; found &= found - 1)
            commas.add(i + __builtin_ctz(found) - start);
        if (ends)
            return i + __builtin_ctz(ends);
    }
#endif
    // Takes the last units, fewer than eight, or the whole line where there are no vectors.
    for (; i < n && units[i] != u'\n' && units[i] != u'\r'; ++i)
        if (units[i] == u',')
            commas.add(i - start);
    return i;
}

// One line into the rows, given its commas; false at the line " " that ends them.
bool ReadLine(Parsed& parsed, QStringView line, const Commas& commas)
{
    if (line.size() == 1 && line[0] == u' ')
        return false;
    const qsizetype c1 = commas.at[0], c3 = commas.at[2], last = commas.last;
    // A row needs a comma behind the third one, since the file stands between the third and the
    // last. In "*,5,t,a,b.png,1" these are at 5 and 13, which gives the file "a,b.png". The number
    // and timecode fields are not read, as Numbering forms them again.
    if (commas.found < 3 || last <= c3) {
        ++parsed.skipped;
        return true;
    }
    const QStringView file = line.sliced(c3 + 1, last - c3 - 1);
    // The X-frames of an exposure repeat one text: they share one string.
    const auto equal = [](QStringView a, QStringView b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size()) * 2) == 0;
    };
    // A text equal to the row above has already passed the name check there, so the check is
    // skipped as well.
    const bool repeated = !parsed.rows.empty() && equal(parsed.rows.back().file, file);
    if (!repeated && !IsFrameName(file.chopped(!file.isEmpty() && file.back() == u'*' ? 1 : 0))) {
        ++parsed.skipped;
        return true;
    }
    // Made in place: a row moved into the vector is two strings moved and two destroyed.
    Row& row = parsed.rows.emplace_back();
    // The new row is already in the vector, so the one above it is at size - 2.
    row.file = repeated ? parsed.rows[parsed.rows.size() - 2].file : file.toString();
    // Only the two known captions are taken over, as shared strings; a row with another text here
    // is kept without a caption.
    const QStringView caption = line.first(c1);
    if (equal(caption, Star))
        row.caption = Star;
    else if (equal(caption, Join))
        row.caption = Join;
    // Exactly one character, "1", must follow the last comma; an empty field or "10" leaves the
    // row unmarked.
    row.marked = line.size() == last + 2 && line[last + 1] == u'1';
    return true;
}

bool ReadLine(Parsed& parsed, QStringView line)
{
    Commas commas;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == u',')
            commas.add(i);
    return ReadLine(parsed, line, commas);
}

}  // namespace

Parsed ParseLines(const QStringList& lines, int firstNumber)
{
    Parsed parsed;
    parsed.rows.numbering = Numbering(firstNumber);
    parsed.rows.reserve(size_t(lines.size()));
    // Reading stops at the line " " and ignores what follows. Lines that give no row do not stop
    // it; they are counted in `skipped`.
    for (const QString& line : lines)
        if (!ReadLine(parsed, line))
            break;
    return parsed;
}

QString UnreadLinesText(const QString& file, int lines)
{
    return "The X-Sequence file " + file + " could not be read whole: " +
           (lines == 1 ? QStringLiteral("1 line holds") : QString::number(lines) + " lines hold") +
           " no exposure row. The file stays as it is until the timeline is next changed, which writes it without "
           "them.";
}

Parsed ParseText(QStringView text, int firstNumber)
{
    Parsed parsed;
    parsed.rows.numbering = Numbering(firstNumber);
    // A guess at the length of a line that only sets the capacity; shorter lines make the vector
    // grow.
    parsed.rows.reserve(size_t(text.size() / 32));
    // One walk over the text finds the line ends (CR LF, LF or CR) and each line's commas together.
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype start = 0; start < n;) {
        Commas commas;
        const qsizetype end = ScanLine(units, start, n, commas);
        if (!ReadLine(parsed, text.sliced(start, end - start), commas))
            break;
        // Steps over CR LF as one line end. After the last line `start` passes n, so a text that
        // ends with a line break gives no extra empty line, while an empty line further up counts
        // as skipped.
        start = end + (end + 1 < n && units[end] == u'\r' && units[end + 1] == u'\n' ? 2 : 1);
    }
    return parsed;
}

void FinalizeAction(Rows& rows, int from, int firstNumber, double fps)
{
    const int count = int(rows.size());
    from = std::max(from, 0);
    rows.numbering.Renumber(from, firstNumber, fps);
    for (int i = from; i < count; ++i) {
        QString& file = rows[size_t(i)].file;
        // Row 0 has nothing above it and so is never held; a star there is removed.
        const bool held = i >= std::max(from, 1) && SameFile(file, rows[size_t(i - 1)].file);
        // The text is changed only when its star is wrong, so strings shared between rows mostly
        // stay shared.
        if (held != file.endsWith(u'*')) {
            if (held)
                file += Star;
            else
                file.chop(1);
        }
    }
}

bool SameText(const Rows& rows, QStringView text)
{
    // The text is walked once against the lines expected, without looking for its line ends first.
    qsizetype pos = 0;
    const auto take = [&](QStringView piece) {
        const qsizetype n = piece.size();
        // The length is checked first, so the comparison never reads past the end of the text; a
        // unit is two bytes.
        if (text.size() - pos < n || (n > 0 && std::memcmp(text.data() + pos, piece.data(), size_t(n) * 2) != 0))
            return false;
        pos += n;
        return true;
    };
    const auto comma = [&] { return pos < text.size() && text[pos++] == u','; };
    const auto lineEnd = [&] {
        // The end of the text counts as a line end, so the last line may lack its break. A text
        // that stops too early still fails at the next row's first comma.
        if (pos == text.size())
            return true;
        if (text[pos] == u'\n') {
            ++pos;
            return true;
        }
        if (text[pos] != u'\r')
            return false;
        ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
        return true;
    };
    if (rows.empty())
        return take(u" ") && lineEnd() && pos == text.size();
    Numbering::Walk texts(rows.numbering, 0);
    for (const Row& row : rows) {
        // The order of the pieces must match what FormatLines writes; a change to one needs the
        // same change to the other.
        if (!(take(row.caption) && comma() && take(texts.number()) && comma() && take(texts.timecode()) && comma() &&
              take(row.file) && comma() && take(row.marked ? u"1" : u"0") && lineEnd()))
            return false;
        texts.Next();
    }
    // Text left over after the last row, even an empty line, makes the two differ.
    return pos == text.size();
}

Rows FromFrameList(const QStringList& files, int firstNumber, int fpsBase)
{
    Rows rows;
    rows.numbering = Numbering(firstNumber, fpsBase);
    rows.reserve(size_t(files.size()));
    // The entries are taken as they stand, without adding stars for repeated files; FinalizeAction
    // does that.
    for (const QString& file : files)
        rows.push_back(NewRow(file, false));
    return rows;
}

FrameList ApplyToFrameList(const Rows& rows)
{
    FrameList list;
    list.files.reserve(qsizetype(rows.size()));
    for (const Row& row : rows) {
        // An X-frame shares the text of the entry above when it names the same file, sparing a copy.
        const QStringView file = FileView(row.file);
        // The comparison is exact, so an X-frame whose name differs in case from the entry above
        // keeps its own spelling.
        if (IsXFrame(row) && !list.files.isEmpty() && list.files.constLast() == file)
            list.files.append(list.files.constLast());
        else
            list.files.append(FileOf(row.file));
        if (row.marked)
            ++list.selected;
    }
    return list;
}

bool NamesMissingFrame(const Rows& rows, const QStringList& folderNames)
{
    // A held frame's rows name it again and again: each name is looked up once per run.
    std::vector<QStringView> names;
    names.reserve(rows.size());
    for (const Row& row : rows) {
        const QStringView name = QStringView(row.file).endsWith(u'*') ? QStringView(row.file).chopped(1) : QStringView(row.file);
        if (names.empty() || name != names.back())
            names.push_back(name);
    }
    // Compares case exactly, so a frame named a.png counts as missing when the folder has only
    // A.PNG. The set views the strings of folderNames, which outlive it here.
    const NameSet present(std::vector<QStringView>(folderNames.begin(), folderNames.end()), false);
    const std::vector<bool> found = present.contains(names);
    return std::find(found.begin(), found.end(), false) != found.end();
}

QStringList UnusedFiles(const QStringList& folderFiles, const QStringList& frameList, const QString& extension)
{
    // The entries of a held frame follow one another; each is put in once per run.
    std::vector<QStringView> entries;
    entries.reserve(size_t(frameList.size()));
    for (const QString& entry : frameList)
        if (entries.empty() || QStringView(entry) != entries.back())
            entries.push_back(entry);
    // Ignores case, unlike NamesMissingFrame, so a file that differs from an entry only in case
    // counts as used.
    const NameSet used(entries, true);
    QStringList names;
    names.reserve(folderFiles.size());
    // The names are compared, and returned, with the given extension in place of the file's own.
    for (const QString& file : folderFiles)
        names.append(talmo_str::ChangeExt(file, extension));
    const std::vector<bool> found = used.contains(std::vector<QStringView>(names.begin(), names.end()));
    QStringList unused;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!found[size_t(i)])
            unused.append(names.at(i));
    return unused;
}

int FrameRowOf(const Rows& rows, int row)
{
    // Out-of-range rows are pulled in; an empty table gives 0, which is then no valid row, so
    // callers check for that first.
    row = std::clamp(row, 0, std::max(int(rows.size()) - 1, 0));
    while (row > 0 && IsXFrame(rows[size_t(row)]))
        --row;
    return row;
}

int SelectAll(Rows& rows)
{
    for (Row& row : rows)
        row.marked = true;
    // The new number of marked rows, which UnselectAll returns too as 0.
    return int(rows.size());
}

int UnselectAll(Rows& rows)
{
    for (Row& row : rows)
        row.marked = false;
    return 0;
}

int CountMarked(const Rows& rows)
{
    return int(std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.marked; }));
}

int SelectExposure(Rows& rows, int current)
{
    if (current < 0 || current >= int(rows.size()))
        return 0;
    // The current row may be any row of the exposure; marking starts from its frame row.
    const int first = FrameRowOf(rows, current);
    const int end = ExposureEnd(rows, first);
    int added = 0;
    for (int i = first; i < end; ++i) {
        if (!rows[size_t(i)].marked)
            ++added;
        rows[size_t(i)].marked = true;
    }
    // Counts only rows that were not marked before, so a caller can add it to a running count.
    return added;
}

int PaintRange(Rows& rows, int a, int b, bool value)
{
    if (rows.empty())
        return 0;
    const int last = int(rows.size()) - 1;
    // The ends may come in either order, and ends outside the table are pulled to its edge.
    const int from = std::clamp(std::min(a, b), 0, last);
    const int to = std::clamp(std::max(a, b), 0, last);
    int change = 0;
    for (int i = from; i <= to; ++i) {
        Row& row = rows[size_t(i)];
        // Gives the change of the marked count: with four rows in the range and one of them
        // marked, setting returns 3 and clearing returns -1.
        if (row.marked != value)
            change += value ? 1 : -1;
        row.marked = value;
    }
    return change;
}

Clip CopySelection(const Rows& rows)
{
    Clip clip;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].marked)
            continue;
        // The text keeps its star, and the two lists stay in step: entry k came from the row named
        // at index k.
        clip.entries.append(rows[i].file);
        clip.rowIndexes.append(QString::number(i));
    }
    return clip;
}

Rows DeleteSelection(Rows rows)
{
    // Works on the caller's copy. Deleting a frame's row can leave its X-frames under another file
    // or at the top, until FinalizeAction corrects their stars.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& row) { return row.marked; }), rows.end());
    return rows;
}

Rows Paste(Rows rows, int position, const QStringList& clipboard, PasteMode mode, bool reversed)
{
    QStringList entries = clipboard;
    if (reversed)
        std::reverse(entries.begin(), entries.end());
    const int count = int(rows.size());
    // A position equal to the count is allowed and makes an insert add at the end.
    position = std::clamp(position, 0, count);
    switch (mode) {
    case PasteMode::Append:
        rows.reserve(rows.size() + size_t(entries.size()));
        for (const QString& entry : entries)
            rows.push_back(NewRow(entry, false));
        break;
    case PasteMode::Insert: {
        // Built in one new vector: inserting into the old one would move its rows twice.
        Rows out;
        // Taken over by hand, since the new vector starts with a numbering of its own.
        out.numbering = std::move(rows.numbering);
        out.reserve(rows.size() + size_t(entries.size()));
        out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.begin() + position));
        for (const QString& entry : entries)
            out.push_back(NewRow(entry, false));
        out.insert(out.end(), std::make_move_iterator(rows.begin() + position), std::make_move_iterator(rows.end()));
        return out;
    }
    case PasteMode::Replace:
        // Only the file text is replaced, while captions and marks stay. Entries beyond the last
        // row are dropped: with 5 rows, position 3 and 4 entries, two are placed.
        for (qsizetype i = 0; i < entries.size() && position + i < count; ++i)
            rows[size_t(position + i)].file = entries[i];
        break;
    }
    return rows;
}

void AddXFrames(Rows& rows, int row, int n)
{
    if (row < 0 || row >= int(rows.size()) || n <= 0)
        return;
    // A separate row rather than a reference, without a star or caption. The copies go above the
    // row, which moves down with its caption; FinalizeAction then turns repeats of the file above
    // into X-frames.
    const Row copy = NewRow(FileOf(rows[size_t(row)].file), rows[size_t(row)].marked);
    rows.insert(rows.begin() + row, size_t(n), copy);
}

void RemoveXFrames(Rows& rows, int row, int n)
{
    if (row < 0 || row >= int(rows.size()) || n <= 0)
        return;
    const int first = FrameRowOf(rows, row) + 1;
    int end = first;
    // Stops at the end of the exposure, so the frame row stays and no other exposure is touched:
    // a, a*, a* with n = 5 loses two rows.
    while (end < int(rows.size()) && end - first < n && IsXFrame(rows[size_t(end)]))
        ++end;
    rows.erase(rows.begin() + first, rows.begin() + end);
}

Rows AddXFramesToMarked(const Rows& rows, int n)
{
    Rows out;
    out.numbering = rows.numbering;
    out.reserve(rows.size());
    for (int first = 0; first < int(rows.size());) {
        const int end = ExposureEnd(rows, first);
        // One marked row is enough to extend the whole exposure. The copies go in front of it and
        // take the first row's mark, not that of the row which qualified it.
        if (n > 0 && AnyMarked(rows, first, end))
            out.insert(out.end(), size_t(n), NewRow(FileOf(rows[size_t(first)].file), rows[size_t(first)].marked));
        out.insert(out.end(), rows.begin() + first, rows.begin() + end);
        first = end;
    }
    return out;
}

Rows RemoveXFramesFromMarked(const Rows& rows, int n)
{
    Rows out;
    out.numbering = rows.numbering;
    out.reserve(rows.size());
    for (int first = 0; first < int(rows.size());) {
        const int end = ExposureEnd(rows, first);
        // At most all rows but the first can go: an exposure of 4 rows with n = 5 loses 3. A
        // negative n removes nothing.
        const int removed = AnyMarked(rows, first, end) ? std::clamp(n, 0, end - first - 1) : 0;
        out.push_back(rows[size_t(first)]);
        // The rows removed are those right after the frame row, so the tail keeps its captions and
        // marks.
        out.insert(out.end(), rows.begin() + first + 1 + removed, rows.begin() + end);
        first = end;
    }
    return out;
}

Rows AddOneXFrameToAll(const Rows& rows, int firstNumber, double fps)
{
    Rows out;
    // Starts one fresh run for the whole table in place of the old runs.
    out.numbering = Numbering(firstNumber, fps);
    out.reserve(rows.size() * 2);
    auto add = [&](const QString& file, bool bookmark) {
        Row row = NewRow(file, false);
        if (bookmark)
            row.caption = Star;
        out.push_back(std::move(row));
    };
    for (const Row& row : rows) {
        // Any caption becomes "*" on the copied row, and marks are not carried over.
        add(row.file, !row.caption.isEmpty());
        // One X-frame is added per frame row, directly below it and above those it already had: a,
        // a* becomes a, a*, a*.
        if (!IsXFrame(row))
            add(row.file + Star, false);
    }
    return out;
}

Rows RemoveOneXFrameFromAll(const Rows& rows)
{
    Rows out;
    out.numbering = rows.numbering;
    out.reserve(rows.size());
    for (int first = 0; first < int(rows.size());) {
        const int end = ExposureEnd(rows, first);
        out.push_back(rows[size_t(first)]);
        // Skips the row after the frame row; the limit at `end` leaves an exposure of one row as
        // it is, while one of 3 rows keeps 2.
        out.insert(out.end(), rows.begin() + std::min(first + 2, end), rows.begin() + end);
        first = end;
    }
    return out;
}

int FindBookmark(const Rows& rows, int current, bool downward)
{
    const int last = int(rows.size()) - 1;
    if (last < 0)
        return -1;
    // Without a valid current row the search goes down from the top, and row 1 is the first one
    // looked at.
    if (current < 0 || current > last) {
        current = 0;
        downward = true;
    }
    int row = current;
    // Moves at least one row, so a bookmark on the current row is not found again. The search also
    // stops at the first and last row, so the result need not hold a bookmark.
    do {
        row += downward ? 1 : -1;
    } while (row > 0 && row < last && rows[size_t(row)].caption.isEmpty());
    // Pulls back a step over the edge: from last row 9 downward, 10 becomes 9.
    return std::clamp(row, 0, last);
}

void ToggleBookmark(Rows& rows, int row)
{
    if (row < 0 || row >= int(rows.size()))
        return;
    QString& caption = rows[size_t(row)].caption;
    // A "**" is cleared just as a "*" is; only a row without a caption gets one.
    caption = caption.isEmpty() ? Star : QString();
}

MenuAvailability Availability(const MenuFacts& facts)
{
    MenuAvailability a;
    a.popup = a.rowCommands = facts.rows > 0 && facts.activeSequence;
    a.cutCopyDelete = facts.selected > 0;
    a.pasteAppend = !facts.clipboardEmpty;
    a.pasteInsertReplace = !facts.clipboardEmpty && facts.rows > 0;
    a.split = facts.current;
    a.undo = facts.historyEntries > 0;
    // The step counts from 1, so it equals the number of entries when the newest state is current
    // and nothing is left to redo.
    a.redo = facts.historyStep < facts.historyEntries;
    a.markState = !facts.markPending;
    return a;
}

}  // namespace xseq
