#include "timeline/xseq_bins.h"

#include "core/file_stamp.h"
#include "core/talmo_str.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace xseq {

namespace {

const QString Counter = QStringLiteral("Counter");
const QString ViewSection = QStringLiteral("View");
const QString NameKey = QStringLiteral("name");
const QString ParentKey = QStringLiteral("parent");
const QString RestoreKey = QStringLiteral("restore");
const QString DeletedKey = QStringLiteral("deleted");
const QString DefaultName = QStringLiteral("Bin");

bool IsBinSection(const QString& name) { return name.contains(u"bin", Qt::CaseInsensitive); }
bool IsVariantSection(const QString& name) { return name.contains(u"var", Qt::CaseInsensitive); }

// The entry of that name in the folder, found without case; the name itself when there is none.
QString ChildOf(const QString& folder, const QString& name)
{
    const QStringList found = QDir(folder).entryList({name}, QDir::Dirs | QDir::NoDotAndDotDot);
    return found.isEmpty() ? name : found.first();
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

int NextCounter(int counter) { return counter + 1 >= 100 ? 1 : counter + 1; }

void VariantStore::Load(const QString& rootFolder)
{
    path_ = rootFolder + QStringLiteral("Variants.ini");
    ini_ = ini_file::IniFile();
    ini_.load(path_);
}

bool VariantStore::Save() { return ini_.save(path_).ok; }

ViewSettings VariantStore::View() const
{
    ViewSettings v;
    v.splitV = int(ini_.readInteger(ViewSection, "SplitV", v.splitV));
    v.splitH = int(ini_.readInteger(ViewSection, "SplitH", v.splitH));
    v.collapsed = ini_.readBool(ViewSection, "Pan", v.collapsed);
    v.currentBinIndex = int(ini_.readInteger(ViewSection, "curridx", v.currentBinIndex));
    v.variantBinIndex = int(ini_.readInteger(ViewSection, "currvaridx", v.variantBinIndex));
    v.variantId = ini_.readString(ViewSection, "sCurrVar", v.variantId);
    v.variantName = ini_.readString(ViewSection, "currVarName", v.variantName);
    v.binName = ini_.readString(ViewSection, "currBinName", v.binName);
    return v;
}

bool VariantStore::WriteView(const ViewSettings& v)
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

int VariantStore::BinCounter() const { return int(ini_.readInteger(Counter, "Bins", 1)); }
int VariantStore::VariantCounter() const { return int(ini_.readInteger(Counter, "Variants", 1)); }

bool VariantStore::WriteCounters(int bins, int variants)
{
    ini_.writeInteger(Counter, "Bins", bins);
    ini_.writeInteger(Counter, "Variants", variants);
    return Save();
}

QList<BinEntry> VariantStore::Bins() const
{
    QList<BinEntry> bins;
    for (const QString& section : ini_.sections())
        if (IsBinSection(section))
            bins.append(*Bin(section));
    return bins;
}

std::optional<BinEntry> VariantStore::Bin(const QString& id) const
{
    if (!ini_.hasSection(id))
        return std::nullopt;
    return BinEntry{id, ini_.readString(id, NameKey, DefaultName), ini_.readBool(id, DeletedKey, false)};
}

std::optional<VariantEntry> VariantStore::Variant(const QString& id) const
{
    if (!ini_.hasSection(id))
        return std::nullopt;
    return VariantEntry{id, ini_.readString(id, NameKey, DefaultName), ini_.readString(id, ParentKey),
                        ini_.readString(id, RestoreKey), ini_.readBool(id, DeletedKey, false)};
}

QList<VariantEntry> VariantStore::Variants() const
{
    QList<VariantEntry> variants;
    for (const QString& section : ini_.sections())
        if (IsVariantSection(section))
            variants.append(*Variant(section));
    return variants;
}

bool VariantStore::AddBin(const QString& id, const QString& name)
{
    ini_.writeString(id, NameKey, name);
    return Save();
}

bool VariantStore::AddVariant(const QString& id, const QString& name, const QString& parent)
{
    ini_.writeString(id, NameKey, name);
    ini_.writeString(id, ParentKey, parent);
    return Save();
}

bool VariantStore::SetName(const QString& id, const QString& name)
{
    ini_.writeString(id, NameKey, name);
    return Save();
}

bool VariantStore::SetParent(const QString& id, const QString& parent)
{
    ini_.writeString(id, ParentKey, parent);
    return Save();
}

bool VariantStore::TrashVariant(const QString& id, const QString& fromBin)
{
    ini_.writeString(id, ParentKey, QString::fromUtf16(kTrashId));
    ini_.writeString(id, RestoreKey, fromBin);
    return Save();
}

bool VariantStore::SetBinDeleted(const QString& id, bool deleted)
{
    ini_.writeBool(id, DeletedKey, deleted);
    return Save();
}

bool VariantStore::RestoreVariant(const QString& id)
{
    const std::optional<VariantEntry> variant = Variant(id);
    if (!variant)
        return false;
    const QString home = variant->restore.isEmpty() ? QString::fromUtf16(kMainId) : variant->restore;
    ini_.writeString(id, ParentKey, home);
    // A bin with a variant trashed before the bin itself comes back with it.
    if (const std::optional<BinEntry> bin = Bin(home); bin && bin->deleted)
        ini_.writeBool(home, DeletedKey, false);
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
    const QString xfiles = rootFolder + ChildOf(rootFolder, QStringLiteral("X-Files")) + u'/';
    const QString xseq = xfiles + ChildOf(xfiles, QStringLiteral("X-Seq")) + u'/';
    if (id.isEmpty() || id == kMainId)
        return xseq;
    return xseq + ChildOf(xseq, id) + u'/';
}

QString VariantFileOf(const QString& rootFolder, const QString& id)
{
    const QString folder = VariantFolderOf(rootFolder, id);
    if (const QString history = FirstFile(folder, QStringLiteral("*_history.xsq")); !history.isEmpty())
        return folder + history.chopped(12) + ".xsq";
    if (const QString rows = FirstFile(folder, QStringLiteral("*.xsq")); !rows.isEmpty())
        return folder + rows;
    return folder;
}

bool CanSplit(int rows, int at) { return rows >= 2 && at >= 1 && at < rows; }

void AppendJoined(Rows& rows, Rows added)
{
    if (added.empty())
        return;
    const size_t n = rows.size();
    rows.insert(rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    rows[n].caption = QStringLiteral("**");
}

void InsertJoined(Rows& rows, int at, Rows added)
{
    if (added.empty())
        return;
    at = std::clamp(at, 0, int(rows.size()));
    const size_t count = added.size();
    rows.insert(rows.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    rows[size_t(at)].caption = QStringLiteral("**");
    if (size_t(at) + count < rows.size())
        rows[size_t(at) + count].caption = QStringLiteral("**");
}

}  // namespace xseq
