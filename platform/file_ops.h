#pragma once

#include "platform/replaceable.h"

#include <QString>

namespace platform {

// Outcome of a file operation: ok, or the reason in words (for a message box or a log line).
struct FileResult {
    bool ok = false;
    QString error;

    static FileResult success() { return {true, {}}; }
    static FileResult failure(const QString& why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

// Moves and copies that never replace an existing target, as the program's file plans expect.
class FileOps : public Replaceable<FileOps> {
public:
    // Moves a file or folder; fails when the target exists. Across file systems a file is copied, then
    // the source deleted; a folder cannot be moved there.
    virtual FileResult moveNoReplace(const QString& from, const QString& to) = 0;
    // Copies a file (contents, permissions, modification time); fails when the target exists and
    // leaves no partial target behind.
    virtual FileResult copyNoReplace(const QString& from, const QString& to) = 0;
    static FileOps& real();
};

// The steps of the real service, each usable on its own (tests, and callers that know their case).
namespace file_ops_detail {
enum class MoveStep { Done, Unsupported, CrossDevice, Failed };
struct StepResult {
    MoveStep step = MoveStep::Failed;
    QString error;
};
// renameat2 with RENAME_NOREPLACE.
StepResult RenameNoReplace(const QString& from, const QString& to);
// A hard link to the target, then the source unlinked (files on file systems without renameat2).
StepResult LinkThenUnlink(const QString& from, const QString& to);
// A copy, then the source deleted.
FileResult CopyThenDelete(const QString& from, const QString& to);
}  // namespace file_ops_detail

}  // namespace platform
