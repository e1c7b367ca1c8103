#include "project/project_records.h"

#include "core/image_codec.h"
#include "core/path_codec.h"
#include "core/talmo_str.h"
#include "core/text_file.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace project_records {

namespace {

const QChar kBar = u'|';

QStringList Fields(const QString& line)
{
    QStringList fields;
    talmo_str::SplitText(kBar, line, fields);
    return fields;
}

std::optional<qint32> Number(const QString& text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

qint32 StoredState(qint32 state) { return state == 2 ? 0 : state; }

// A picture's place in the capture frame: at most a picture side beyond either edge.
qint32 Position(qint64 value) { return qint32(std::clamp<qint64>(value, -imagecodec::kMaxSide, imagecodec::kMaxSide)); }

using talmo_str::Quoted;

// Positions of the first n "|" of a line (fewer when the line has fewer).
QList<qsizetype> Bars(const QString& line, int n)
{
    QList<qsizetype> bars;
    for (qsizetype at = line.indexOf(kBar); at >= 0 && bars.size() < n; at = line.indexOf(kBar, at + 1))
        bars.append(at);
    return bars;
}

QString FirstField(const QString& line)
{
    const qsizetype bar = line.indexOf(kBar);
    return bar < 0 ? line : line.left(bar);
}

// A rotoscope line's field 9: everything after the ninth "|".
QString TailField(const QString& line)
{
    const QList<qsizetype> bars = Bars(line, 9);
    return bars.size() < 9 ? QString() : line.mid(bars.last() + 1);
}

// The line with its stored path fields in the program's form ("\" read as "/").
QString InternalPaths(const QString& line, bool withTail)
{
    const QString first = FirstField(line);
    QString result = path_codec::FromStored(first) + line.mid(first.size());
    if (withTail) {
        const QList<qsizetype> bars = Bars(result, 9);
        if (bars.size() == 9)
            result = result.left(bars.last() + 1) + path_codec::FromStored(result.mid(bars.last() + 1));
    }
    return result;
}

// The first line whose own key field equals the key, else the first line that contains it. An empty key
// finds nothing (a "contains" test with no text has never matched).
int FindByKey(const QStringList& memo, const QString& key, QString (*keyField)(const QString&))
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < memo.size(); ++i)
        if (keyField(memo.at(i)) == key)
            return i;
    for (int i = 0; i < memo.size(); ++i)
        if (memo.at(i).contains(key, Qt::CaseSensitive))
            return i;
    return -1;
}

QString SequenceFolderField(const QString& line) { return path_codec::FolderOf(FirstField(line)); }

Removal RemoveLine(QStringList& memo, int index, const QString& undoKind, const QString& historyText)
{
    Removal removal;
    if (index < 0)
        return removal;
    removal.found = true;
    removal.undoLine = undoKind + memo.at(index);
    removal.historyLine = historyText;
    memo.removeAt(index);
    return removal;
}

bool IsUsableFolderName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

bool IsAscii(QByteArrayView bytes)
{
    unsigned char any = 0;  // no early exit: the loop runs on whole vectors
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// The kept files of a folder listing, sorted as the lister sorts: by the names case-folded (as
// QString::toCaseFolded folds them), then by the names. ASCII names, nearly all, stay bytes in one buffer
// and fold byte by byte until they are sorted, and their QStrings are made in the sorted order; only the
// other names are decoded and folded as QStrings.
class FoundFiles {
public:
    // Room for about this many names and bytes from the start: arrays that grow while a big folder is read
    // are copied again and again.
    FoundFiles(qsizetype names, qsizetype bytes)
    {
        keys_.reserve(size_t(names));
        raw_.reserve(size_t(bytes));
    }

    void add(QByteArrayView raw)
    {
        Key key;
        if (IsAscii(raw)) {
            key.at = qint32(raw_.size());
            key.size = qint32(raw.size());
            raw_.append(raw.data(), size_t(raw.size()));
        } else {
            Wide wide{QString::fromLocal8Bit(raw), {}};  // as QFile::decodeName decodes
            wide.folded = wide.name.toCaseFolded();
            key.at = qint32(wide_.size());
            key.size = -1;
            wide_.push_back(std::move(wide));
        }
        keys_.push_back(key);
    }

    QStringList sorted()
    {
        if (!wide_.empty()) {
            // Only an ASCII name compared with another name needs its folded bytes.
            folded_ = QByteArray(raw_.data(), qsizetype(raw_.size()));
            std::transform(folded_.begin(), folded_.end(), folded_.begin(), LowerAscii);
        }
        setHeads();
        radixSort();
        // Names whose heads are equal are ordered by the rest of them.
        for (auto run = keys_.begin(); run != keys_.end();) {
            const auto end = std::find_if(run + 1, keys_.end(), [&](const Key& k) {
                return k.head[0] != run->head[0] || k.head[1] != run->head[1];  // no library call a name
            });
            if (end - run > 1)
                std::sort(run, end, [this](const Key& a, const Key& b) { return tie(a, b) < 0; });
            run = end;
        }
        // The ASCII names' QStrings share one block, each its own part of it ending in a zero as every QString
        // does: one allocation, not one a name (their allocations and frees were a quarter of a big folder's
        // listing). The block holds a reference for every name; a name changed later detaches as a shared
        // QString does, and the last name dropped frees the block.
        qsizetype units = 0;
        for (const Key& key : keys_)
            units += key.size >= 0 ? key.size + 1 : 0;
        QString block(units, Qt::Uninitialized);
        QStringPrivate& shared = block.data_ptr();
        if (const qsizetype ascii = qsizetype(keys_.size() - wide_.size()); ascii > 0)
            shared.d_ptr()->ref_.fetchAndAddRelaxed(int(ascii));
        char16_t* out = shared.data();
        QStringList names;
        names.reserve(qsizetype(keys_.size()));
        // The names' bytes lie in the folder's order, far apart in a big folder: the bytes a few names on
        // are asked for early, so that the memory is read at once for several names, not waited for by each.
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < keys_.size(); ++i) {
            const Key& key = keys_[i];
            if (i + kAhead < keys_.size() && keys_[i + kAhead].size >= 0)
                __builtin_prefetch(raw_.data() + keys_[i + kAhead].at);
            if (key.size < 0) {
                names.append(std::move(wide_[size_t(key.at)].name));
                continue;
            }
            const char* from = raw_.data() + key.at;
            std::transform(from, from + key.size, out, [](char c) { return char16_t(c); });
            names.append(QString(QStringPrivate(shared.d_ptr(), out, key.size)));
            out += key.size;
            *out++ = u'\0';
        }
        return names;
    }

private:
    static constexpr qsizetype kHeadUnits = 8;
    struct Key {
        // The folded name's kHeadUnits UTF-16 units after the prefix all the names share, four to a number
        // with the first in the high bits and zeros after the end (no name holds a zero): the numbers decide
        // nearly every place in the order, also among names that share a long prefix ("shot_0001.jpg").
        std::array<quint64, kHeadUnits / 4> head{};
        static_assert(kHeadUnits / 4 == 2, "the runs of equal heads compare two numbers");
        qint32 at = 0;    // an ASCII name's bytes in raw_ (folded in folded_), another name's place in wide_
        qint32 size = 0;  // the ASCII name's; -1 for another name
    };
    struct Wide {
        QString name;
        QString folded;
    };

    qsizetype foldedSize(const Key& key) const { return key.size >= 0 ? key.size : wide_[size_t(key.at)].folded.size(); }
    // Folded unit i of a name, i below its folded size.
    char16_t unit(const Key& key, qsizetype i) const
    {
        return key.size >= 0 ? char16_t(LowerAscii(raw_[key.at + i])) : wide_[size_t(key.at)].folded[i].unicode();
    }

    // The shared prefix, then every name's head after it.
    void setHeads()
    {
        if (keys_.empty())
            return;
        const Key& first = keys_.front();
        prefix_ = foldedSize(first);
        for (const Key& key : keys_) {
            const qsizetype n = std::min(prefix_, foldedSize(key));
            qsizetype i = 0;
            while (i < n && unit(key, i) == unit(first, i))
                ++i;
            prefix_ = i;
        }
        for (Key& key : keys_) {
            std::array<char16_t, kHeadUnits> units{};
            const qsizetype n = std::min(kHeadUnits, foldedSize(key) - prefix_);
            if (key.size >= 0) {
                // Copied whole and folded in one go, a loop the compiler makes vector code of.
                std::array<char, kHeadUnits> bytes{};
                std::memcpy(bytes.data(), raw_.data() + key.at + prefix_, size_t(n));
                for (size_t i = 0; i < bytes.size(); ++i)
                    units[i] = char16_t(LowerAscii(bytes[i]));
            } else {
                for (qsizetype i = 0; i < n; ++i)
                    units[size_t(i)] = unit(key, prefix_ + i);
            }
            for (size_t k = 0; k < key.head.size(); ++k)
                key.head[k] = quint64(units[4 * k]) << 48 | quint64(units[4 * k + 1]) << 32 |
                              quint64(units[4 * k + 2]) << 16 | quint64(units[4 * k + 3]);
        }
    }

    // Least significant byte first, a counting pass per byte of the heads; bytes that are the same in every
    // head (the high bytes of ASCII letters, the dot of the extension) take no pass. Without comparisons
    // the sort mispredicts no branch, which is most of a comparison sort's time on names in hash order.
    void radixSort()
    {
        if (keys_.size() < 2)
            return;
        std::array<quint64, kHeadUnits / 4> differ{};
        for (const Key& key : keys_)
            for (size_t k = 0; k < differ.size(); ++k)
                differ[k] |= key.head[k] ^ keys_.front().head[k];
        other_.resize(keys_.size());
        for (size_t k = differ.size(); k-- > 0;) {
            for (int shift = 0; shift < 64; shift += 8) {
                if (((differ[k] >> shift) & 0xFF) == 0)
                    continue;
                std::array<size_t, 257> start{};
                for (const Key& key : keys_)
                    ++start[((key.head[k] >> shift) & 0xFF) + 1];
                for (size_t b = 1; b < start.size(); ++b)
                    start[b] += start[b - 1];
                for (const Key& key : keys_)
                    other_[start[(key.head[k] >> shift) & 0xFF]++] = key;
                keys_.swap(other_);
            }
        }
    }

    // The comparison of two names whose heads are equal, so their folded units up to the head's end are too.
    int tie(const Key& a, const Key& b) const
    {
        if (a.size < 0 || b.size < 0) {
            if (const int c = QAnyStringView::compare(folded(a), folded(b)); c != 0)
                return c;
            return QAnyStringView::compare(name(a), name(b));
        }
        const char* x = raw_.data() + a.at;
        const char* y = raw_.data() + b.at;
        const qint32 common = qMin(a.size, b.size);
        for (qint32 i = qint32(prefix_ + kHeadUnits); i < common; ++i)
            if (const char p = LowerAscii(x[i]), q = LowerAscii(y[i]); p != q)
                return uchar(p) < uchar(q) ? -1 : 1;
        if (a.size != b.size)
            return a.size < b.size ? -1 : 1;
        return std::memcmp(x, y, size_t(common));
    }
    QAnyStringView folded(const Key& key) const
    {
        if (key.size >= 0)
            return QLatin1StringView(folded_.constData() + key.at, key.size);
        return wide_[size_t(key.at)].folded;
    }
    QAnyStringView name(const Key& key) const
    {
        if (key.size >= 0)
            return QLatin1StringView(raw_.data() + key.at, key.size);
        return wide_[size_t(key.at)].name;
    }

    std::string raw_;
    std::vector<Key> keys_;
    std::vector<Key> other_;  // the radix sort's second array
    QByteArray folded_;
    std::vector<Wide> wide_;
    qsizetype prefix_ = 0;  // folded units every name begins with
};

}  // namespace

std::optional<SequenceLine> ParseSequenceLine(const QString& line)
{
    const QStringList f = Fields(line);
    if (f.size() < 4)
        return std::nullopt;
    const auto number = Number(f[1]);
    const auto length = Number(f[3]);
    if (!number || !length)
        return std::nullopt;

    SequenceLine s;
    s.path = path_codec::FromStored(f[0]);
    s.name = f[2];
    s.number = *number;
    s.length = std::clamp(*length, 0, MaxFrameNumber);
    const auto quality = f.size() > 4 ? Number(f[4]) : std::nullopt;
    const auto start = f.size() >= 6 ? Number(f[5]) : std::optional<qint32>(1);
    const auto state = f.size() >= 7 ? Number(f[6]) : std::optional<qint32>(3);
    if (quality && start && state) {
        s.quality = *quality;
        s.start = std::clamp(*start, 0, MaxFrameNumber);
    } else {
        s.quality = 95;
        s.start = 1;
    }
    s.state = StoredState(state.value_or(3));
    return s;
}

QString FormatSequenceLine(const QString& path, qint32 number, const QString& name, qint32 length, qint32 quality,
                           qint32 start, qint32 state)
{
    return QStringList{path,
                       QString::number(number),
                       name,
                       QString::number(length),
                       QString::number(quality),
                       QString::number(start),
                       QString::number(StoredState(state)),
                       QString()}
        .join(kBar);
}

std::optional<BackgroundLine> ParseBackgroundLine(const QString& line, qint32 captureWidth, qint32 captureHeight)
{
    const QStringList f = Fields(line);
    if (f.size() < 5)
        return std::nullopt;
    BackgroundLine b;
    b.background.path = path_codec::FromStored(FirstField(line));
    b.background.name = f[2];
    const auto number = Number(f[1]);
    const auto width = Number(f[3]);
    if (!number || !width)
        return std::nullopt;
    b.number = *number;
    b.background.width = *width;
    if (!line.endsWith(kBar)) {
        // Short form: the height runs to the end of the line; the picture is centred.
        const auto height = Number(line.mid(Bars(line, 4).last() + 1));
        if (!height)
            return std::nullopt;
        b.background.height = *height;
        if (!imagecodec::WithinLimits(b.background.width, b.background.height))
            return std::nullopt;
        b.background.x = Position((qint64(captureWidth) - b.background.width) / 2);
        b.background.y = Position((qint64(captureHeight) - b.background.height) / 2);
        return b;
    }
    if (f.size() < 7)
        return std::nullopt;
    const auto height = Number(f[4]);
    const auto x = Number(f[5]);
    const auto y = Number(f[6]);
    if (!height || !x || !y)
        return std::nullopt;
    b.background.height = *height;
    if (!imagecodec::WithinLimits(b.background.width, b.background.height))
        return std::nullopt;
    b.background.x = Position(*x);
    b.background.y = Position(*y);
    return b;
}

QString FormatBackgroundLine(const TBackground& background, qint32 number)
{
    return QStringList{background.path,
                       QString::number(number),
                       background.name,
                       QString::number(background.width),
                       QString::number(background.height),
                       QString::number(background.x),
                       QString::number(background.y),
                       QString()}
        .join(kBar);
}

std::optional<RotoscopeLine> ParseRotoscopeLine(const QString& line)
{
    const QList<qsizetype> bars = Bars(line, 9);
    if (bars.size() < 9)
        return std::nullopt;
    QStringList f;
    qsizetype from = 0;
    for (const qsizetype bar : bars) {
        f.append(line.mid(from, bar - from));
        from = bar + 1;
    }
    f.append(line.mid(from));

    const auto number = Number(f[1]);
    const auto width = Number(f[3]);
    const auto height = Number(f[4]);
    const auto sequenceNumber = Number(f[6]);
    const auto sync = Number(f[7]);
    const auto step = Number(f[8]);
    if (!number || !width || !height || !sequenceNumber || !sync || !step ||
        !imagecodec::WithinLimits(*width, *height))
        return std::nullopt;
    RotoscopeLine r;
    r.number = *number;
    r.rotoscope.path = path_codec::FromStored(f[0]);
    r.rotoscope.name = f[2];
    r.rotoscope.width = *width;
    r.rotoscope.height = *height;
    r.rotoscope.sequenceName = f[5];
    r.rotoscope.sequenceNumber = *sequenceNumber;
    r.rotoscope.sync = std::clamp(*sync, -MaxSyncOffset, MaxSyncOffset);
    r.rotoscope.step = std::clamp(*step, 1, MaxRotoscopeStep);
    r.rotoscope.sequenceFolder = path_codec::FromStored(f[9]);
    return r;
}

QString FormatRotoscopeLine(const TRotoscope& rotoscope, qint32 number)
{
    return QStringList{rotoscope.path,
                       QString::number(number),
                       rotoscope.name,
                       QString::number(rotoscope.width),
                       QString::number(rotoscope.height),
                       rotoscope.sequenceName,
                       QString::number(rotoscope.sequenceNumber),
                       QString::number(rotoscope.sync),
                       QString::number(rotoscope.step),
                       rotoscope.sequenceFolder}
        .join(kBar);
}

bool ReadSequenceLine(const QString& line, QStringList& memo, const std::function<int(const SequenceLine&)>& load)
{
    const auto fields = ParseSequenceLine(line);
    const bool accepted = fields && load(*fields) >= 1;
    memo.append(InternalPaths(line, false));
    return accepted;
}

bool ReadBackgroundLine(const QString& line, QStringList& memo, qint32 captureWidth, qint32 captureHeight,
                        const std::function<int(const BackgroundLine&)>& load)
{
    const auto fields = ParseBackgroundLine(line, captureWidth, captureHeight);
    const bool accepted = fields && load(*fields) >= 1;
    memo.append(InternalPaths(line, false));
    return accepted;
}

bool ReadRotoscopeLine(const QString& line, QStringList& memo, const std::function<int(const RotoscopeLine&)>& load)
{
    const auto fields = ParseRotoscopeLine(line);
    const bool accepted = fields && load(*fields) >= 1;
    memo.append(InternalPaths(line, true));
    return accepted;
}

int FindSequenceLine(const QStringList& memo, const QString& folder)
{
    return FindByKey(memo, folder, SequenceFolderField);
}

int FindBackgroundLine(const QStringList& memo, const QString& path) { return FindByKey(memo, path, FirstField); }

int FindRotoscopeLine(const QStringList& memo, const QString& sequenceFolder)
{
    return FindByKey(memo, sequenceFolder, TailField);
}

bool UpdateSequenceLine(QStringList& memo, const TSequence& sequence, const QString& firstFileName)
{
    const int index = FindSequenceLine(memo, sequence.file.Folder);
    if (index < 0)
        return false;
    memo[index] = FormatSequenceLine(sequence.file.Folder + talmo_str::ChangeExt(firstFileName, sequence.file.Extension),
                                     sequence.number, sequence.name, sequence.length, sequence.file.Quality,
                                     sequence.file.StartFrame, sequence.file.ListState);
    return true;
}

bool UpdateBackgroundLine(QStringList& memo, const TBackground& background)
{
    const int index = FindBackgroundLine(memo, background.path);
    if (index < 0)
        return false;
    memo[index] = FormatBackgroundLine(background, background.number);
    return true;
}

bool UpdateRotoscopeLine(QStringList& memo, const TRotoscope& rotoscope)
{
    const int index = FindRotoscopeLine(memo, rotoscope.sequenceFolder);
    if (index < 0)
        return false;
    memo[index] = FormatRotoscopeLine(rotoscope, rotoscope.number);
    return true;
}

SequenceRename RenameSequence(QStringList& memo, TSequence& sequence, const QString& newName,
                              const QStringList& tableFolders)
{
    SequenceRename rename;
    const QString folder = sequence.file.Folder;
    const QString history = sequence.name == newName ? QString()
                                                     : "Rename sequence from " + Quoted(sequence.name) + " to " +
                                                           Quoted(newName);
    if (sequence.count != 0) {
        const int index = FindSequenceLine(memo, folder);
        if (index < 0)
            return rename;
        const QStringList old = Fields(memo.at(index));
        QStringList f = {folder + path_codec::FileName(path_codec::FromStored(old.value(0))),
                         QString::number(sequence.number),
                         newName,
                         QString::number(sequence.length),
                         QString::number(sequence.file.Quality),
                         QString::number(sequence.file.StartFrame)};
        // The state and anything after it stay, so the sequence opens as it was.
        for (qsizetype k = 6; k < old.size(); ++k)
            f.append(old.at(k));
        f.append(QString());
        memo[index] = f.join(kBar);
        rename.lineChanged = true;
        rename.historyLine = history;
        return rename;
    }

    // A frameless sequence exists only in the table: its folder takes the new name.
    const QString separator = folder.right(5).compare(u"_seq/", Qt::CaseInsensitive) == 0 ? QStringLiteral("_seq/")
                                                                                           : QStringLiteral("/");
    const QString newFolder = path_codec::ParentFolder(folder) + newName + separator;
    if (!IsUsableFolderName(newName) || tableFolders.contains(newFolder) ||
        QFileInfo::exists(newFolder.chopped(1))) {
        rename.result = -1;
        return rename;
    }
    rename.historyLine = history;
    rename.newFolder = newFolder;
    sequence.name = newName;
    sequence.file.Prefix = newName;
    sequence.file.Folder = newFolder;
    return rename;
}

QString RenameBackground(QStringList& memo, TBackground& background, const QString& newName)
{
    const QString history = background.name == newName ? QString()
                                                       : "Rename background from " + Quoted(background.name) +
                                                             " to " + Quoted(newName);
    background.name = newName;
    UpdateBackgroundLine(memo, background);
    return history;
}

Removal RemoveSequence(QStringList& memo, const TSequence& sequence)
{
    return RemoveLine(memo, FindSequenceLine(memo, sequence.file.Folder), QStringLiteral("[SEQUENCE]="),
                      "Remove sequence: " + Quoted(sequence.name));
}

Removal RemoveBackground(QStringList& memo, const QString& key)
{
    return RemoveLine(memo, FindByKey(memo, key, FirstField), QStringLiteral("[BACKGROUND]="),
                      "Remove background: " + Quoted(key));
}

Removal RemoveRotoscope(QStringList& memo, const QString& key)
{
    return RemoveLine(memo, FindByKey(memo, key, FirstField), QStringLiteral("[ROTOSCOPE]="),
                      "Remove rotoscope: " + Quoted(key));
}

bool RescanSequence(QStringList& memo, const QString& rowNumber, qint32 rowState)
{
    const auto number = Number(rowNumber);
    if (!number)
        return false;
    for (QString& line : memo) {
        QStringList f = Fields(line);
        if (f.size() <= 6 || Number(f[1]) != number)
            continue;
        f[6] = QString::number(StoredState(rowState));
        f.append(QString());
        line = f.join(kBar);
        return true;
    }
    return false;
}

QStringList ListFolderFiles(const QString& folder, const QStringList& extensions)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    // Filtering and case folding work on the raw names, and QStrings are made only for the kept files:
    // per-file strings and a sort that folds letter case on every step cost several times the listing.
    QStringList wanted;
    std::vector<QByteArray> wantedAscii;  // the lower-cased extensions that are ASCII, as bytes
    for (const QString& e : extensions) {
        wanted.append(e.toLower());
        if (const QByteArray bytes = wanted.last().toUtf8(); IsAscii(bytes))
            wantedAscii.push_back(bytes);
    }
    // readdir with the entry types it gives: a stat per file would cost five times the listing.
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir)
        return names;
    // A folder's size grows with its entries and their names (20 bytes or more an entry on the usual file
    // systems).
    struct stat folderStat {};
    const qint64 folderBytes = ::fstat(::dirfd(dir), &folderStat) == 0 ? qint64(folderStat.st_size) : 0;
    FoundFiles found(std::clamp<qint64>(folderBytes / 20, 16, 1 << 20), std::clamp<qint64>(folderBytes, 256, 1 << 24));
    std::string lastWanted;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;  // hidden files, and "." and ".."
        const QByteArrayView raw(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        const void* dot = ::memrchr(raw.data(), '.', size_t(raw.size()));
        if (!dot)
            continue;
        const QByteArrayView extension = raw.sliced(static_cast<const char*>(dot) - raw.data());
        // The files of a folder share a few spellings of their extensions: one that was wanted a moment ago
        // still is. Else an ASCII extension lower-cases byte by byte; any other goes through the decoded name.
        const auto isWanted = [&] {
            if (extension.size() == qsizetype(lastWanted.size()) &&
                std::equal(extension.begin(), extension.end(), lastWanted.begin()))
                return true;
            if (IsAscii(extension))
                return std::any_of(wantedAscii.begin(), wantedAscii.end(), [&](const QByteArray& e) {
                    return e.size() == extension.size() &&
                           std::equal(e.begin(), e.end(), extension.begin(),
                                      [](char w, char c) { return w == LowerAscii(c); });
                });
            const QString name = QFile::decodeName(entry->d_name);
            return wanted.contains(name.mid(name.lastIndexOf(u'.')).toLower());
        };
        if (!isWanted())
            continue;
        lastWanted.assign(extension.data(), size_t(extension.size()));
        if (entry->d_type != DT_REG) {
            struct stat st;
            const QByteArray full = encoded + '/' + entry->d_name;
            if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
                continue;
            if (::stat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        found.add(raw);
    }
    ::closedir(dir);
    return found.sorted();
}

void ScanSequenceFolder(const QString& firstFile, QStringList& fileList, TSequence& sequence, QStringList* listed)
{
    const QString path = path_codec::FromStored(firstFile);
    const QString folder = path_codec::FolderOf(path);
    fileList = ListFolderFiles(folder);
    if (listed)
        *listed = fileList;
    sequence.status = 0;
    sequence.first = -1;
    sequence.last = -1;
    if (fileList.isEmpty()) {
        sequence.count = 0;
        return;
    }
    talmo_str::ParseSeqFileName(path, sequence.file);
    if (sequence.file.FrameNumber < 0) {
        // Not a numbered frame: the folder names the sequence.
        sequence.status = 2;
        sequence.name = sequence.file.FolderName;
        sequence.count = qint32(fileList.size());
        return;
    }
    const QString extension = sequence.file.Extension;
    qint32 firstNumber = -1;
    qint32 lastNumber = -1;
    // The frame files move up in place over the others; while none is left out, the list stays shared with
    // the listing. The files of a folder share a few spellings of their extensions: each is lower-cased once.
    // A name that ends in the spelling of the name before has that extension (a spelling holds one dot, at
    // its start, and no separator), so only a new spelling is looked for in the name.
    qsizetype kept = 0;
    QString spelling;
    QString lowered;
    bool wanted = false;
    for (qsizetype i = 0; i < fileList.size(); ++i) {
        const QString& file = std::as_const(fileList)[i];
        const bool sameSpelling = !spelling.isEmpty() && file.size() >= spelling.size() &&
                                  std::equal(spelling.cbegin(), spelling.cend(), file.cend() - spelling.size());
        if (!sameSpelling) {
            const QStringView ext = talmo_str::SeqFileExtension(file);
            if (ext != spelling) {
                spelling = ext.toString();
                lowered = spelling.toLower();
                wanted = lowered == extension;
            }
        }
        if (!wanted)
            continue;
        const qint32 number = talmo_str::SeqFrameNumber(file, lowered.size());
        if (number < 0)
            continue;
        if (kept == 0)
            firstNumber = number;
        lastNumber = number;
        if (kept != i)
            fileList[kept] = std::move(fileList[i]);
        ++kept;
    }
    if (kept != fileList.size())
        fileList.resize(kept);
    sequence.count = qint32(fileList.size());
    if (fileList.isEmpty())
        return;  // the first file is not among them (it was removed meanwhile)
    sequence.first = firstNumber;
    sequence.last = lastNumber;
    talmo_str::ParseSeqFileName(folder + fileList.last(), sequence.file);
    sequence.name = sequence.file.Prefix + sequence.file.Extension;
}

bool IsExtensionInList(const QString& fileName, const QStringList& list)
{
    const QString name = path_codec::FileName(path_codec::FromStored(fileName));
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
    for (const QString& item : list)
        if (item.toLower() == extension)
            return true;
    return false;
}

QString FolderPathValue(const QString& line)
{
    const QString value = text_file::ValueAfterEquals(line);
    const qsizetype bar = value.indexOf(kBar);
    const QString folder = path_codec::WithSlash(path_codec::FromStored(bar < 0 ? value : value.left(bar)));
    return folder == u"/" ? QString() : folder;
}

}  // namespace project_records
