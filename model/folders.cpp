/*
 * Keeps one set of folder paths and tells listeners when it is written through a setter. Each
 * setter picks its target in v_ and passes it to a store overload, which hands StoreAndTell the
 * member and the foldersChanged signal, so whole-array and single-stream setters end in the same
 * signal. Reset bypasses this path and replaces v_ directly.
 */
#include "model/folders.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void Folders::store(QString& member, const QString& value)
{
    StoreAndTell(*this, member, value, &Folders::foldersChanged);
}

void Folders::store(StreamFolders& member, const StreamFolders& value)
{
    StoreAndTell(*this, member, value, &Folders::foldersChanged);
}

void Folders::SetOriginalExtension(const QString& extension) { store(v_.OriginalExtension, extension); }
void Folders::SetCaptureFolder(const QString& folder) { store(v_.CaptureFolder, folder); }
void Folders::SetCurrentSequenceFolder(const QString& folder) { store(v_.CurrentSequenceFolder, folder); }
void Folders::SetFrameFolder(const QString& folder) { store(v_.FrameFolder, folder); }

void Folders::SetVideoFolders(const StreamFolders& folders) { store(v_.VideoFolders, folders); }
void Folders::SetPreviewFolders(const StreamFolders& folders) { store(v_.PreviewFolders, folders); }
void Folders::SetStillFolders(const StreamFolders& folders) { store(v_.StillFolders, folders); }
void Folders::SetVideoThumbFolders(const StreamFolders& folders) { store(v_.VideoThumbFolders, folders); }
void Folders::SetStillThumbFolders(const StreamFolders& folders) { store(v_.StillThumbFolders, folders); }

// The caller keeps i within 0..3, since operator[] of std::array does not check it. Stream 2 has i
// = 1 and lands in VideoFolders[1].
void Folders::SetVideoFolder(int i, const QString& folder) { store(v_.VideoFolders[size_t(i)], folder); }
void Folders::SetPreviewFolder(int i, const QString& folder) { store(v_.PreviewFolders[size_t(i)], folder); }
void Folders::SetStillFolder(int i, const QString& folder) { store(v_.StillFolders[size_t(i)], folder); }
void Folders::SetVideoThumbFolder(int i, const QString& folder) { store(v_.VideoThumbFolders[size_t(i)], folder); }
void Folders::SetStillThumbFolder(int i, const QString& folder) { store(v_.StillThumbFolders[size_t(i)], folder); }

void Folders::SetVideoSplitViewFolder(const QString& folder) { store(v_.VideoSplitViewFolder, folder); }
void Folders::SetFolderSplitViewFolder(const QString& folder) { store(v_.FolderSplitViewFolder, folder); }
void Folders::SetXSeqSubFolder(const QString& folder) { store(v_.XSeqSubFolder, folder); }

void Folders::Reset()
{
    // A fresh Values empties the paths but brings XSeqSubFolder back to its initial subfolder, not
    // to an empty string.
    v_ = Values{};
}

namespace {
// Defined above ResetRegistered so that it is constructed before the callback using it is
// registered.
Folders TheFolders;
// A reset of the program state resets the folders with it.
const bool ResetRegistered = (OnResetProgramState([] { TheFolders.Reset(); }), true);
}  // namespace

Folders& folders()
{
    return TheFolders;
}

}  // namespace model
