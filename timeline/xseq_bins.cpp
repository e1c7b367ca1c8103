/*
 * Keeps the alternative timelines of a sequence in two places that must agree: an ini section for
 * each bin or variant, and a folder of row files for each variant. VariantStore reads and changes
 * the sections, the path functions turn an id into a folder, and CreateVariant writes both in an
 * order that ReconcileVariants can finish or undo after an interruption. ReconcileVariants
 * therefore needs a loaded store and has to run before the variants are listed. The last functions
 * check a split and join row lists in memory.
 */
#include "timeline/xseq_bins.h"

#include "core/file_stamp.h"
#include "core/program_log.h"
#include "core/talmo_str.h"
#include "core/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

namespace xseq {

namespace {

const QString Counter = QStringLiteral("Counter");
const QString ViewSection = QStringLiteral("View");
const QString NameKey = QStringLiteral("name");
const QString ParentKey = QStringLiteral("parent");
const QString RestoreKey = QStringLiteral("restore");
const QString DeletedKey = QStringLiteral("deleted");
const QString DefaultName = QStringLiteral("Bin");

// What a section is gets read from its name alone, with the word anywhere in it and in either
// case. An id must therefore keep the kind that NewId puts in front, or its section is no longer
// listed.
bool IsBinSection(const QString& name) { return name.contains(u"bin", Qt::CaseInsensitive); }
bool IsVariantSection(const QString& name) { return name.contains(u"var", Qt::CaseInsensitive); }

// Pixel sizes of the panels, row indexes of the bins list: a number past these is no value of theirs.
constexpr qint64 kMaxPanelSize = 10000;
constexpr qint64 kMaxRowIndex = 100000;

// The number, or the fallback when it is missing or outside low .. high.
int BoundedInteger(const ini_file::IniFile& ini, const QString& section, const QString& key, int fallback,
                   qint64 low, qint64 high)
{
    // The range is tested on 64 bits before the cast to int, so an oversized number gives the
    // fallback instead of a wrapped value.
    const qint64 value = ini.readInteger(section, key, fallback);
    return value < low || value > high ? fallback : int(value);
}

const QString Temporary = QStringLiteral(".zsave");

bool IsDirectory(const QString& path)
{
    struct stat st{};
    // lstat reports a link as a link, so a link to a folder is no directory here. That holds for a
    // path without a final slash; with one the system resolves the link first.
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file or a link at the path goes; a folder is left alone, and so is what a link points to.
bool RemoveFileOrLink(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    return lstat(name.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
           ::unlink(name.constData()) == 0;
}

// A folder the program made and filled with files only: its files and links, then the folder. A folder
// inside it, or a link in its place, is never followed.
void RemoveFlatFolder(const QString& path)
{
    if (!IsDirectory(path)) {
        RemoveFileOrLink(path);
        return;
    }
    const QString folder = path.endsWith(u'/') ? path : path + u'/';
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden))
        RemoveFileOrLink(folder + name);
    // rmdir removes empty folders only, so a folder left inside keeps this one in place as well.
    QDir().rmdir(folder);
}

bool IsEmptyFolder(const QString& folder)
{
    // Hidden and system entries count, because callers delete the folder when this is true. A
    // missing folder has no entries either and reads as empty, so existence has to be tested
    // separately.
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// The entry of that name in the folder, found without case (the name is no pattern: "*" or "?" in it
// match only themselves); the name itself when there is none.
QString ChildOf(const QString& folder, const QString& name)
{
    const QStringList found = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QString FirstFile(const QString& folder, const QString& pattern)
{
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : found.first();
}

}  // namespace

IdSource IdSource::System()
{
    return {[] { return QDateTime::currentDateTime(); },
            [] { return int(QRandomGenerator::global()->bounded(999)); }};
}

QString NewId(const QString& kind, const IdSource& ids, const std::function<bool(const QString&)>& taken)
{
    constexpr int kPlainDraws = 4000;
    // The clock and the random source are read anew on each pass. "var" at 2024-03-05 14:07:09
    // with 42 gives "var2024030514070942"; from pass 4000 on the pass number follows it, so even a
    // fixed clock and a fixed random number yield a different id each time.
    for (int attempt = 0;; ++attempt) {
        const QString stamp = talmo_str::DigitsAnd(file_stamp::DateTimeText(ids.now()), QString());
        QString id = kind + stamp + QString::number(ids.random());
        if (attempt >= kPlainDraws)
            id += QString::number(attempt);
        if (!taken(id))
            return id;
    }
}

QString ShortStamp(const QDateTime& when) { return file_stamp::DateTimeText(when).mid(2); }

QString CountedName(const QString& word, int counter)
{
    return word + u' ' + QStringLiteral("%1").arg(counter, 2, 10, QChar(u'0'));
}

// 99 goes to 1, which keeps the result within the 1..99 that BinCounter() and VariantCounter()
// accept when reading it back.
int NextCounter(int counter) { return counter + 1 >= 100 ? 1 : counter + 1; }

bool IsSafeId(const QString& id) { return IsFrameName(id); }

void VariantStore::Load(const QString& rootFolder)
{
    path_ = rootFolder + QStringLiteral("Variants.ini");
    ini_ = ini_file::IniFile();
    ini_.load(path_);
    for (const QString& section : ini_.sections())
        if ((IsBinSection(section) || IsVariantSection(section)) && !IsSafeId(section))
            program_log::LogFailure("Reading the section [" + section + "] of " + path_,
                                    "its name is no variant or bin of this folder; it is skipped");
}

platform::FileResult VariantStore::Save() { return ini_.save(path_); }

ViewSettings VariantStore::View() const
{
    ViewSettings v;
    // Each field starts at its default and is passed as its own fallback, so a missing or
    // out-of-range key leaves that default standing.
    v.splitV = BoundedInteger(ini_, ViewSection, "SplitV", v.splitV, 0, kMaxPanelSize);
    v.splitH = BoundedInteger(ini_, ViewSection, "SplitH", v.splitH, 0, kMaxPanelSize);
    v.collapsed = ini_.readBool(ViewSection, "Pan", v.collapsed);
    v.currentBinIndex = BoundedInteger(ini_, ViewSection, "curridx", v.currentBinIndex, 0, kMaxRowIndex);
    v.variantBinIndex = BoundedInteger(ini_, ViewSection, "currvaridx", v.variantBinIndex, 0, kMaxRowIndex);
    // The open variant names its folder: one that would leave the sequence is the built-in one.
    if (const QString id = ini_.readString(ViewSection, "sCurrVar", v.variantId); IsSafeId(id))
        v.variantId = id;
    v.variantName = ini_.readString(ViewSection, "currVarName", v.variantName);
    v.binName = ini_.readString(ViewSection, "currBinName", v.binName);
    return v;
}

platform::FileResult VariantStore::WriteView(const ViewSettings& v)
{
    ini_.writeInteger(ViewSection, "SplitV", v.splitV);
    ini_.writeInteger(ViewSection, "SplitH", v.splitH);
    ini_.writeBool(ViewSection, "Pan", v.collapsed);
    ini_.writeInteger(ViewSection, "curridx", v.currentBinIndex);
    ini_.writeInteger(ViewSection, "currvaridx", v.variantBinIndex);
    ini_.writeString(ViewSection, "sCurrVar", v.variantId);
    ini_.writeString(ViewSection, "currVarName", v.variantName);
    ini_.writeString(ViewSection, "currBinName", v.binName);
    return Save();
}

int VariantStore::BinCounter() const { return BoundedInteger(ini_, Counter, "Bins", 1, 1, 99); }
int VariantStore::VariantCounter() const { return BoundedInteger(ini_, Counter, "Variants", 1, 1, 99); }

platform::FileResult VariantStore::WriteCounters(int bins, int variants)
{
    ini_.writeInteger(Counter, "Bins", bins);
    ini_.writeInteger(Counter, "Variants", variants);
    return Save();
}

QList<BinEntry> VariantStore::Bins() const
{
    QList<BinEntry> bins;
    for (const QString& section : ini_.sections())
        if (IsBinSection(section) && IsSafeId(section))
            bins.append(*Bin(section));
    return bins;
}

std::optional<BinEntry> VariantStore::Bin(const QString& id) const
{
    if (!IsSafeId(id) || !ini_.hasSection(id))
        return std::nullopt;
    return BinEntry{id, ini_.readString(id, NameKey, DefaultName), ini_.readBool(id, DeletedKey, false)};
}

std::optional<VariantEntry> VariantStore::Variant(const QString& id) const
{
    if (!IsSafeId(id) || !ini_.hasSection(id))
        return std::nullopt;
    return VariantEntry{id, ini_.readString(id, NameKey, DefaultName), ini_.readString(id, ParentKey),
                        ini_.readString(id, RestoreKey), ini_.readBool(id, DeletedKey, false)};
}

QList<VariantEntry> VariantStore::Variants() const
{
    QList<VariantEntry> variants;
    for (const QString& section : ini_.sections())
        if (IsVariantSection(section) && IsSafeId(section))
            variants.append(*Variant(section));
    return variants;
}

platform::FileResult VariantStore::AddBin(const QString& id, const QString& name)
{
    ini_.writeString(id, NameKey, name);
    return Save();
}

platform::FileResult VariantStore::AddVariant(const QString& id, const QString& name, const QString& parent)
{
    // The keys change in memory first, and a failed Save() does not take them back. A caller that
    // gives up on the variant has to call Remove(), as CreateVariant does.
    ini_.writeString(id, NameKey, name);
    ini_.writeString(id, ParentKey, parent);
    return Save();
}

platform::FileResult VariantStore::SetName(const QString& id, const QString& name)
{
    ini_.writeString(id, NameKey, name);
    return Save();
}

platform::FileResult VariantStore::SetParent(const QString& id, const QString& parent)
{
    ini_.writeString(id, ParentKey, parent);
    return Save();
}

platform::FileResult VariantStore::TrashVariant(const QString& id, const QString& fromBin)
{
    ini_.writeString(id, ParentKey, QString::fromUtf16(kTrashId));
    ini_.writeString(id, RestoreKey, fromBin);
    return Save();
}

platform::FileResult VariantStore::SetBinDeleted(const QString& id, bool deleted)
{
    // Only the bin's own flag changes; variants whose parent is this bin keep it, and so are back
    // in place when the flag is cleared.
    ini_.writeBool(id, DeletedKey, deleted);
    return Save();
}

platform::FileResult VariantStore::RestoreVariant(const QString& id)
{
    const std::optional<VariantEntry> variant = Variant(id);
    // An unknown id has to stop here, since writing a key for it would create a section for a
    // variant that does not exist.
    if (!variant)
        return platform::FileResult::failure("no variant " + id);
    const QString home = variant->restore.isEmpty() ? QString::fromUtf16(kMainId) : variant->restore;
    ini_.writeString(id, ParentKey, home);
    // A bin with a variant trashed before the bin itself comes back with it.
    if (const std::optional<BinEntry> bin = Bin(home); bin && bin->deleted)
        ini_.writeBool(home, DeletedKey, false);
    return Save();
}

platform::FileResult VariantStore::Remove(const QString& id)
{
    ini_.eraseSection(id);
    return Save();
}

QList<VariantRow> VariantStore::RowsOf(const QString& binId) const
{
    QList<VariantRow> rows;
    const bool trash = binId == kTrashId;
    if (binId == kMainId)
        rows.append({QString::fromUtf16(kMainId), QString::fromUtf16(kInitialName), false});
    for (const VariantEntry& v : Variants()) {
        if (v.deleted || v.parent != binId)
            continue;
        QString caption = v.name;
        if (trash) {
            // A variant "Take" trashed from the bin "Bin 07" is captioned "Take (Bin 07)". One
            // without a restore bin, from the built-in bin, or from a bin whose section is gone
            // gets "Take (Initial)".
            const std::optional<BinEntry> from = v.restore.isEmpty() || v.restore == kMainId ? std::nullopt
                                                                                             : Bin(v.restore);
            caption += " (" + (from ? from->name : QString::fromUtf16(kInitialName)) + ")";
        }
        rows.append({v.id, caption, false});
    }
    if (trash)
        for (const BinEntry& bin : Bins())
            if (bin.deleted)
                rows.append({bin.id, bin.name, true});
    return rows;
}

QString VariantFolderOf(const QString& rootFolder, const QString& id)
{
    // Each level is looked up inside the one already resolved, so the spelling found on disk
    // carries through. The result ends in a slash, ready for a file name; code that needs the
    // folder entry itself cuts that slash off with chopped(1).
    const QString xfiles = rootFolder + ChildOf(rootFolder, QStringLiteral("X-Files")) + u'/';
    const QString xseq = xfiles + ChildOf(xfiles, QStringLiteral("X-Seq")) + u'/';
    if (id.isEmpty() || id == kMainId)
        return xseq;
    return xseq + ChildOf(xseq, id) + u'/';
}

QString VariantFileOf(const QString& rootFolder, const QString& id)
{
    const QString folder = VariantFolderOf(rootFolder, id);
    // The history list is tried first because "*.xsq" matches it too. "_history.xsq" has 12
    // characters, so "cut_history.xsq" leads to "cut.xsq", which is returned without a test that
    // it exists.
    if (const QString history = FirstFile(folder, QStringLiteral("*_history.xsq")); !history.isEmpty())
        return folder + history.chopped(12) + ".xsq";
    if (const QString rows = FirstFile(folder, QStringLiteral("*.xsq")); !rows.isEmpty())
        return folder + rows;
    return folder;
}

QString TemporaryVariantFolder(const QString& rootFolder, const QString& id)
{
    // The final slash has to go before the suffix is added: "var1/" becomes "var1.zsave/", a
    // neighbour of the final folder, so putting it in place is a plain rename.
    return VariantFolderOf(rootFolder, id).chopped(1) + Temporary + u'/';
}

platform::FileResult CreateVariant(VariantStore& store, const QString& rootFolder, const NewVariant& v)
{
    if (!IsSafeId(v.id) || !IsFrameName(v.rowsFile))
        return platform::FileResult::failure("no name of a variant: " + v.id + "/" + v.rowsFile);
    const QString folder = VariantFolderOf(rootFolder, v.id);
    const QString temporary = TemporaryVariantFolder(rootFolder, v.id);
    // Clears the temporary folder only. Once AddVariant has run, the failing branch must also
    // remove the entry from the store.
    const auto fail = [&](const QString& why) {
        RemoveFlatFolder(temporary);
        return platform::FileResult::failure(why);
    };
    RemoveFlatFolder(temporary);
    if (!QDir().mkpath(temporary))
        return fail("Cannot make the folder \"" + temporary + "\"");
    const QByteArray rows = v.rows.isEmpty() ? text_file::Encode({QStringLiteral(" ")}) : v.rows;
    if (const platform::FileResult saved = text_file::SaveBytes(temporary + v.rowsFile, rows); !saved)
        return fail(saved.error);
    // The rows are on disk before the entry is written, and the rename comes last. An entry
    // together with a temporary folder thus means the rows are complete, which is what
    // ReconcileVariants relies on to finish the job.
    if (const platform::FileResult saved = store.AddVariant(v.id, v.name, v.parent); !saved) {
        // Not listed until it can be written whole.
        store.Remove(v.id);
        return fail(saved.error);
    }
    if (!QDir().rename(temporary.chopped(1), folder.chopped(1))) {
        store.Remove(v.id);
        return fail("Cannot rename \"" + temporary + "\" to \"" + folder + "\"");
    }
    return platform::FileResult::success();
}

int ReconcileVariants(VariantStore& store, const QString& rootFolder)
{
    int steps = 0;
    const auto log = [&](const QString& what, const QString& how) {
        program_log::LogFailure(what, how);
        ++steps;
    };
    if (RemoveFileOrLink(text_file::SaveTemporaryName(store.Path())))
        log("Saving " + store.Path(), "it was cut short; its temporary file is removed");
    const QString xseq = VariantFolderOf(rootFolder, QString());
    // Without the X-Seq folder there is nothing to compare with, so the entries are left as they
    // are.
    if (!IsDirectory(xseq.chopped(1)))
        return steps;
    const auto removeStraySaves = [&](const QString& folder) {
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.zsave")}, QDir::Files | QDir::System | QDir::Hidden))
            if (RemoveFileOrLink(folder + name))
                log("Saving " + folder + name.chopped(Temporary.size()), "it was cut short; its temporary file is removed");
    };
    removeStraySaves(xseq);

    // A copy of the ids, so the last loop can remove entries from the store while it walks the
    // list.
    QStringList named;
    for (const VariantEntry& v : store.Variants())
        named << v.id;
    for (const QString& name : QDir(xseq).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString path = xseq + name;
        if (!IsDirectory(path)) {
            // A link in the place of a temporary folder: the link goes, never what it points to.
            if (name.endsWith(Temporary) && RemoveFileOrLink(path))
                log("Saving the variant " + name.chopped(Temporary.size()), "a link stood for its temporary folder; it is removed");
            continue;
        }
        if (name.endsWith(Temporary)) {
            const QString id = name.chopped(Temporary.size());
            // For "var1.zsave" the folder is put in place only if an entry "var1" exists and no
            // "var1" folder does. Without the entry the making never got that far, and an existing
            // final folder must not be replaced.
            const bool finish = named.contains(id) && !QFileInfo::exists(xseq + id);
            if (finish && QDir().rename(path, xseq + id)) {
                log("Saving the variant " + id, "it was cut short after its entry; its folder is put in place");
            } else {
                RemoveFlatFolder(path);
                log("Saving the variant " + id, "it was cut short before its entry; its folder is removed");
            }
            continue;
        }
        removeStraySaves(path + u'/');
        // Compared without case because VariantFolderOf finds folders that way: "VAR1" may belong
        // to the entry "var1". The name test spares empty folders that have nothing to do with
        // variants.
        if (!named.contains(name, Qt::CaseInsensitive) && IsVariantSection(name) && IsEmptyFolder(path)) {
            QDir().rmdir(path);
            log("Saving the variant " + name, "it was cut short before its entry; its empty folder is removed");
        }
    }
    // Has to follow the folder loop, which puts finished folders in place and clears stray saves:
    // a folder that held nothing but a cut-short save counts as empty only now. An entry whose
    // folder is missing altogether is kept.
    for (const QString& id : named) {
        const QString folder = VariantFolderOf(rootFolder, id);
        if (IsDirectory(folder.chopped(1)) && IsEmptyFolder(folder)) {
            // The entry goes before the folder. If the program stops between the two, an empty
            // folder without an entry remains, and the folder loop of the next run removes it.
            store.Remove(id);
            QDir().rmdir(folder);
            log("Saving the variant " + id, "it was cut short before its rows; its entry is dropped");
        }
    }
    return steps;
}

// With 5 rows, a split at 3 keeps rows 0..2 and moves 3..4. At 0 nothing would stay and at 5
// nothing would move, so both are refused.
bool CanSplit(int rows, int at) { return rows >= 2 && at >= 1 && at < rows; }

void AppendJoined(Rows& rows, Rows added)
{
    if (added.empty())
        return;
    // The old size, taken before the insert, is the index of the first added row; in an empty list
    // that is row 0, which is marked too.
    const size_t n = rows.size();
    rows.insert(rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    rows[n].caption = QStringLiteral("**");
}

void InsertJoined(Rows& rows, int at, Rows added)
{
    if (added.empty())
        return;
    // A position outside the list is moved to its nearest end, so a negative one inserts at the
    // front and one past the end appends.
    at = std::clamp(at, 0, int(rows.size()));
    const size_t count = added.size();
    rows.insert(rows.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    rows[size_t(at)].caption = QStringLiteral("**");
    // Two rows put into four at position 1 take places 1 and 2, so rows 1 and 3 are marked. At
    // position 4 no row follows, 4 + 2 being the new size, and only row 4 is marked.
    if (size_t(at) + count < rows.size())
        rows[size_t(at) + count].caption = QStringLiteral("**");
}

}  // namespace xseq
