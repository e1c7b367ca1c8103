/*
 * Turns ini text into an ordered list of sections holding their lines, and back into text, so that
 * an edit leaves the other lines in place. Loading takes over what FromLines parses; saving writes
 * what toLines rebuilds. Lookups of one key go through findEntry and see the first section of a
 * name, while visit and eraseSection cover all sections of that name. Values stay text: typed
 * readers parse on each call, and typed writers end in writeString.
 */
#include "core/ini_file.h"

#include "core/text_file.h"

#include <QLocale>

namespace ini_file {

// Each line joins the section opened last. Lines ahead of the first header, blank ones included,
// share a section without header.
IniFile IniFile::FromLines(const QStringList& lines)
{
    IniFile ini;
    for (const QString& line : lines) {
        // Views, so that a line costs no copies beyond its key and value (sheets run to 100,000 lines).
        const QStringView t = QStringView(line).trimmed();
        // The size test keeps front and back off an empty view. Headers are tested before "=", so
        // "[a=b]" opens a section; "[ Main ]" is stored as "Main" and written back as "[Main]".
        if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
            ini.sections_.push_back({t.mid(1, t.size() - 2).trimmed().toString(), true, {}});
            continue;
        }
        if (ini.sections_.empty())
            ini.sections_.push_back({QString(), false, {}});
        Entry e;
        const qsizetype eq = line.indexOf(u'=');
        // The first "=" splits the line: "a = b=c" gives key "a" and value " b=c". "=x" and " =x"
        // have no key and are kept whole, whereas ";x=1" is stored under the key ";x".
        const QStringView key = eq > 0 ? QStringView(line).left(eq).trimmed() : QStringView();
        if (!key.isEmpty()) {
            e.isKey = true;
            e.key = key.toString();
            e.value = line.mid(eq + 1);
        } else {
            e.value = line;
        }
        ini.sections_.back().entries.push_back(std::move(e));
    }
    return ini;
}

bool IniFile::load(const QString& path, QString* error)
{
    const text_file::ReadResult read = text_file::Read(path);
    if (!read.ok) {
        sections_.clear();
        if (error)
            *error = read.error;
        return false;
    }
    *this = FromLines(read.lines);
    return true;
}

QStringList IniFile::toLines() const
{
    QStringList lines;
    for (const Section& s : sections_) {
        if (s.hasHeader)
            lines.append(u'[' + s.name + u']');
        for (const Entry& e : s.entries)
            lines.append(e.isKey ? e.key + u'=' + e.value : e.value);
    }
    return lines;
}

platform::FileResult IniFile::save(const QString& path) const { return text_file::Save(path, toLines()); }

// The section without header never matches, even for an empty name. The result points into
// sections_, so adding or erasing sections invalidates it.
const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (s.hasHeader && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// A key that stands only in a later section of the same name counts as missing here, though visit
// reports it.
const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    for (const Entry& e : s->entries)
        if (e.isKey && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : sections_)
        if (s.hasHeader)
            names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.isKey)
                names.append(e.key);
    return names;
}

QList<IniFile::KeyValue> IniFile::entries(const QString& section, QStringList* otherLines) const
{
    QList<KeyValue> found;
    visit(section, [&found](const QString& key, const QString& value) { found.append({key, value}); }, otherLines);
    return found;
}

// Runs on past the first match, so repeated sections read as if joined. otherLines is appended to,
// not cleared. keyLine must not change this ini, because the loops hold references into its
// vectors.
void IniFile::visit(const QString& section, const std::function<void(const QString&, const QString&)>& keyLine,
                    QStringList* otherLines) const
{
    for (const Section& s : sections_) {
        if (!s.hasHeader || s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries) {
            if (e.isKey)
                keyLine(e.key, e.value);
            else if (otherLines && !QStringView(e.value).trimmed().isEmpty())
                otherLines->append(e.value);
        }
    }
}

bool IniFile::hasSection(const QString& section) const { return findSection(section) != nullptr; }

bool IniFile::hasKey(const QString& section, const QString& key) const { return findEntry(section, key) != nullptr; }

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const Entry* e = findEntry(section, key);
    return e ? e->value : fallback;
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 fallback) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return fallback;
    bool ok = false;
    const qint64 v = e->value.trimmed().toLongLong(&ok, 10);
    return ok ? v : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    // The fallback travels as 1 or 0, so "true" with fallback false reads as off.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double fallback) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return fallback;
    bool ok = false;
    const double v = QLocale::c().toDouble(e->value.trimmed(), &ok);
    return ok ? v : fallback;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back({section, true, {}});
        // Taken after push_back, which may move the sections to new storage.
        s = &sections_.back();
    }
    for (Entry& e : s->entries) {
        if (e.isKey && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    // After the section's last key, so blank lines that close the section stay at its end.
    auto at = s->entries.end();
    // With "a=1", blank, blank, the walk back stops behind "a=1" and the new key lands there. A
    // comment line stops it too, so the key then follows the comment.
    while (at != s->entries.begin() && !std::prev(at)->isKey && std::prev(at)->value.trimmed().isEmpty())
        --at;
    s->entries.insert(at, Entry{true, key, value});
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

void IniFile::eraseSection(const QString& section)
{
    for (auto it = sections_.begin(); it != sections_.end();) {
        if (it->hasHeader && it->name.compare(section, Qt::CaseInsensitive) == 0)
            it = sections_.erase(it);
        else
            ++it;
    }
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    // Duplicates go as well, or the next one would be found in place of the deleted key. Later
    // sections of the same name keep theirs.
    std::erase_if(s->entries,
                  [&](const Entry& e) { return e.isKey && e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

}  // namespace ini_file
