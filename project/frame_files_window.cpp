/*
 * Connects the frame operations of frame_ops to the windows and the open project. Each method
 * passes the caller's list, the current sequence's name and, where needed, an image writer or a
 * progress sink, then Apply writes the outcome back and adds the history entry. The file work
 * itself is in frame_ops, which knows nothing of widgets. The progress and history windows may be
 * missing; the operations then run without them.
 */
#include "project/frame_files_window.h"

#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "project/frame_ops.h"
#include "project/history_window.h"
#include "project/progress_window.h"

#include <QDateTime>
#include <QLabel>

namespace {

void ShowProgress(const QString& barLabel)
{
    if (!f_openPrj)
        return;
    f_openPrj->l_barinfo->setText(barLabel);
    f_openPrj->show();
    // The operation runs right after this without returning to the event loop, so the window has
    // to be painted at once.
    f_openPrj->repaint();
}

// Info text and bar range per phase, bar position per step.
frame_ops::ProgressSink ProgressWindowSink()
{
    // Without a progress window the sink stays empty; frame_ops tests each callback before calling
    // it.
    frame_ops::ProgressSink sink;
    if (!f_openPrj)
        return sink;
    // The callbacks read the global f_openPrj at each call, so the window must exist until the
    // operation has returned.
    sink.phase = [](const QString& info, int min, int max) {
        f_openPrj->l_info->setText(info);
        f_openPrj->pb_open->SetMin(min);
        f_openPrj->pb_open->SetMax(max);
        f_openPrj->repaint();
    };
    sink.step = [](int position) { f_openPrj->pb_open->SetPosition(position); };
    return sink;
}

// The returned function holds a reference to the image, not a copy. It must not outlive the image;
// the methods below use it up within one statement.
frame_ops::SaveFn ImageWriter(const QImage& image)
{
    return [&image](const QString& path, QString* error) {
        const ImageFileIO::Result saved = ImageFileIO::SaveImageFile(image, path);
        if (!saved.ok())
            *error = saved.error;
        return saved.ok();
    };
}

// The values are matched by position: prefix, digit count, extension.
frame_ops::FrameNaming NamingOf(const TSequence& sequence)
{
    return {sequence.file.Prefix, sequence.file.DigitCount, sequence.file.Extension};
}

// Applies an operation's outcome to the caller's variables and the project history.
void Apply(const frame_ops::EditResult& result, QString& payload, QStringList& frameList)
{
    // Overwritten in every case, so after an operation that did nothing the caller gets an empty
    // payload, not an old one. The result carries its own list, so the caller's list can be both
    // input and output.
    payload = result.payload;
    frameList = result.frameList;
    if (!result.history.isEmpty() && f_prjHistory)
        f_prjHistory->AddEntry(result.history);
}

}  // namespace

Tf_SeqEdit::Tf_SeqEdit(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_SeqEdit");
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Tf_SeqEdit::DeleteFrames(int position, const QString& frameFolder, QString& payload, int n,
                              QStringList& frameList)
{
    ShowProgress(QStringLiteral("Deleting frame."));
    Apply(frame_ops::DeleteFrames(position, frameFolder, n, frameList, model::project().CurrentSequence().name,
                                  QDateTime::currentDateTime(), ProgressWindowSink()),
          payload, frameList);
    if (f_openPrj)
        f_openPrj->close();
}

// Works without the progress window, since only one frame is moved and written.
void Tf_SeqEdit::ReplaceFrame(const QImage& image, int position, QString& payload, QStringList& frameList,
                              const QString& frameFolder)
{
    Apply(frame_ops::ReplaceFrame(ImageWriter(image), position, frameList, frameFolder,
                                  model::project().CurrentSequence().name, QDateTime::currentDateTime()),
          payload, frameList);
}

void Tf_SeqEdit::InsertFrames(const QImage& image, int position, QString& payload, int n, QStringList& frameList,
                              const TSequence& sequence)
{
    ShowProgress(QStringLiteral("Inserting frame."));
    // JpegQuality is shared by later saves too and is not put back. A quality outside 1 to 100
    // leaves the value set before.
    if (sequence.file.Quality >= 1 && sequence.file.Quality <= 100)
        ImageFileIO::JpegQuality = quint8(sequence.file.Quality);
    Apply(frame_ops::InsertFrames(ImageWriter(image), position, n, frameList, NamingOf(sequence), sequence.file.Folder,
                                  model::project().CurrentSequence().name, ProgressWindowSink()),
          payload, frameList);
}

// Needs neither an image nor a JPEG quality, because frame_ops copies the existing file and does
// not encode it again.
void Tf_SeqEdit::DuplicateFrames(int position, const TSequence& sequence, QString& payload, int n,
                                 QStringList& frameList)
{
    ShowProgress(QStringLiteral("Dublicating frame."));
    Apply(frame_ops::DuplicateFrames(position, n, frameList, NamingOf(sequence), sequence.file.Folder,
                                     model::project().CurrentSequence().name, ProgressWindowSink()),
          payload, frameList);
}
