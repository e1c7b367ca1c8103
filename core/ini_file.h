#pragma once

#include "platform/file_ops.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace ini_file {

// The program's ini files: "[section]" headers and "key=value" lines. Sections and keys are found without
// letter case and keep the case they were first written with; keys stay in writing order; values are
// stored as they are (no escaping, no quoting). Lines that are neither (comments, blanks) are kept.
class IniFile {
public:
    IniFile() = default;
    static IniFile FromLines(const QStringList& lines);

    // Reads the file; a missing or unreadable file leaves the ini empty and returns false.
    bool load(const QString& path, QString* error = nullptr);
    QStringList toLines() const;
    // Atomic: a failed save leaves the previous file intact.
    platform::FileResult save(const QString& path) const;

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    struct KeyValue {
        QString key, value;
    };
    // The key lines of every section of that name, in file order, in one pass; the section's other
    // non-blank lines go to otherLines when given.
    QList<KeyValue> entries(const QString& section, QStringList* otherLines = nullptr) const;
    // The same without a list: keyLine gets each key line.
    void visit(const QString& section, const std::function<void(const QString& key, const QString& value)>& keyLine,
               QStringList* otherLines = nullptr) const;
    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    // The text after "=" exactly as stored.
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A decimal number (blanks around it allowed); anything else gives the fallback.
    qint64 readInteger(const QString& section, const QString& key, qint64 fallback) const;
    // A number other than 0 is on, 0 is off; anything else gives the fallback.
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    // "." as decimal separator whatever the locale.
    double readFloat(const QString& section, const QString& key, double fallback) const;

    // Replaces the key's value in place, or appends the key (and the section) when missing.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint64 value);
    void writeBool(const QString& section, const QString& key, bool value);  // "1" / "0"
    void writeFloat(const QString& section, const QString& key, double value);

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    struct Entry {
        bool isKey = false;
        QString key;    // for key lines
        QString value;  // for key lines; the whole line otherwise
    };
    struct Section {
        QString name;  // empty for the lines before the first header
        bool hasHeader = false;
        std::vector<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Entry* findEntry(const QString& section, const QString& key) const;

    std::vector<Section> sections_;
};

}  // namespace ini_file
