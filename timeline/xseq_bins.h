#pragma once

#include "core/ini_file.h"
#include "platform/file_ops.h"
#include "timeline/xseq_rows.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Bins and variants of a sequence: alternative timelines, each with its own rows and folder, grouped in
// bins. Everything about them is kept in the sequence's Variants.ini; the files of a variant other than
// the built-in one lie in X-Files/X-Seq/<id>/.
namespace xseq {

inline constexpr char16_t kMainId[] = u"main";
inline constexpr char16_t kTrashId[] = u"trash";
inline constexpr char16_t kInitialName[] = u"Initial";

// Where new ids come from: the clock and a random number 0..998. Tests give fixed ones.
struct IdSource {
    std::function<QDateTime()> now;
    std::function<int()> random;
    static IdSource System();
};

// kind ("bin" or "var") + the digits of the date-time text + the digits of a random number. Two ids drawn
// in the same second can meet, so a new one is drawn until taken() says it is free; after many draws
// the attempt count is added, so a source that keeps repeating itself still ends.
QString NewId(const QString& kind, const IdSource& ids, const std::function<bool(const QString&)>& taken);

// "yyyy-mm-dd hh:mm:ss" without its first two characters: the stamp of a quick duplicate's or a split's
// name.
QString ShortStamp(const QDateTime& when);
// "Bin 07", "Variant 12".
QString CountedName(const QString& word, int counter);
// The counter after one use: back to 1 when it reaches 100.
int NextCounter(int counter);

struct ViewSettings {
    int splitV = 150;          // XSeqUpperHeight
    int splitH = 160;          // width of the bins panel
    bool collapsed = true;     // VariantPanelCollapsed
    int currentBinIndex = 0;   // the bin row whose variants are listed
    int variantBinIndex = 0;   // the bin row that holds the open variant
    QString variantId = QString::fromUtf16(kMainId);
    QString variantName = QString::fromUtf16(kInitialName);
    QString binName = QString::fromUtf16(kInitialName);
};

struct BinEntry {
    QString id, name;
    bool deleted = false;
};

struct VariantEntry {
    QString id, name, parent, restore;
    bool deleted = false;
};

// One row of the variants list.
struct VariantRow {
    QString id, caption;
    bool isBin = false;  // a trashed bin, listed in the Trash
};

// A bin or variant id names a folder of the sequence: one that would leave the folder it is put in (a
// separator, "..", an absolute path) is no id.
bool IsSafeId(const QString& id);

// Variants.ini read into memory and written back key by key. Every change is saved at once; a failed
// save keeps the previous file and is reported by the change's result. Sections whose names are no safe
// id are skipped (with a line in the log) and listed nowhere; numbers outside their meaning read as
// their defaults.
class VariantStore {
public:
    // A missing or foreign file reads as the defaults; nothing is written until the first change.
    void Load(const QString& rootFolder);
    QString Path() const { return path_; }
    platform::FileResult Save();

    ViewSettings View() const;
    platform::FileResult WriteView(const ViewSettings& view);
    // 1 .. 99; 1 for a missing or lying number.
    int BinCounter() const;
    int VariantCounter() const;
    platform::FileResult WriteCounters(int bins, int variants);

    // The user's bins in file order (without "Initial" and "Trash").
    QList<BinEntry> Bins() const;
    std::optional<BinEntry> Bin(const QString& id) const;
    std::optional<VariantEntry> Variant(const QString& id) const;
    bool HasSection(const QString& id) const { return ini_.hasSection(id); }
    // Every variant section with a safe id, in file order, deleted ones included.
    QList<VariantEntry> Variants() const;

    platform::FileResult AddBin(const QString& id, const QString& name);
    platform::FileResult AddVariant(const QString& id, const QString& name, const QString& parent);
    platform::FileResult SetName(const QString& id, const QString& name);
    platform::FileResult SetParent(const QString& id, const QString& parent);
    // The variant goes to the Trash, remembering the bin it came from.
    platform::FileResult TrashVariant(const QString& id, const QString& fromBin);
    platform::FileResult SetBinDeleted(const QString& id, bool deleted);
    // A trashed variant goes back to its bin, and that bin (and so on) out of the Trash too.
    platform::FileResult RestoreVariant(const QString& id);
    // The section goes from the file.
    platform::FileResult Remove(const QString& id);

    // The variants list of a bin: "Initial" first in the built-in bin; in the Trash each variant's name
    // with the bin it came from, then the trashed bins.
    QList<VariantRow> RowsOf(const QString& binId) const;

private:
    ini_file::IniFile ini_;
    QString path_;
};

// The variant's folder: rootFolder + X-Files/X-Seq/ (+ id + "/" unless the built-in one), each level
// found without case and named in its usual case when missing.
QString VariantFolderOf(const QString& rootFolder, const QString& id);
// The variant's row file: named after its history list, else the first .xsq in the folder, else the
// folder alone.
QString VariantFileOf(const QString& rootFolder, const QString& id);

// A new variant, made whole or not at all: its folder is filled under a temporary name beside its final
// one, its entry written, and only then the folder put in place. An open after a kill between the two
// finishes it (ReconcileVariants). Without rows the variant starts with the empty timeline.
struct NewVariant {
    QString id, name, parent;
    QString rowsFile;  // the name of its row file
    QByteArray rows;   // the row file's bytes
};
platform::FileResult CreateVariant(VariantStore& store, const QString& rootFolder, const NewVariant& variant);
// The temporary folder a variant is made in: its folder's name + ".zsave".
QString TemporaryVariantFolder(const QString& rootFolder, const QString& id);

// Puts right what a cut-short save left among the sequence's variants, before they are listed: the
// stray temporary files of the timeline's saves go; a temporary variant folder whose entry was written
// is put in place, any other is removed; an entry whose folder is there but empty (its rows were never
// written) is dropped with the folder, and so is an empty variant folder that no entry names. Each step
// is logged; returns how many there were.
int ReconcileVariants(VariantStore& store, const QString& rootFolder);

// A split keeps rows 0..at-1 and gives at..last to the new variant; it needs a row above the split.
bool CanSplit(int rows, int at);
// Adds the rows at the end; the first added row is marked "**" as a join. Nothing is marked when
// nothing was added.
void AppendJoined(Rows& rows, Rows added);
// Puts the rows in before `at`; the first of them and the row after them are marked "**". Nothing is
// marked when nothing was added.
void InsertJoined(Rows& rows, int at, Rows added);

}  // namespace xseq
