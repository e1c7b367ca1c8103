/*
 * Lets the user name a new sequence and builds it on OK. Each show runs FormShow, which pauses the
 * live picture and resets the fields; name, suffix and location edits then meet in l_seqLoc, whose
 * text is the folder that OK creates. Button2Click checks the planned folders, makes them, and
 * only then changes the model, the sequence table, the history and the mix view. OK and Cancel
 * both leave through Finish, which raises closing_; done and closeEvent refuse to close while it
 * is down. SetWindows must have given the project and io windows before OK can act.
 */
#include "project/new_sequence_window.h"

#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/path_codec.h"
#include "core/project_history.h"
#include "core/talmo_str.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "playback/transport_panel_window.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/project_chooser_window.h"
#include "project/project_host.h"
#include "project/project_records.h"
#include "project/project_window.h"
#include "project/sequence_table.h"
#include "project/settings_window.h"
#include "project/sequencer.h"
#include "project/mix_view.h"
#include "timeline/xseq_list.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace myDialogs;

void Box(const QString& text) { MessageDlgWithForm(text, mtInformation, mbOKOnly, model::PublishMessageForm, 0); }

}  // namespace

Tf_Sequence::Tf_Sequence(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_Sequence");
    setWindowTitle("Create new sequence");
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(432, 209);

    auto* layout = new QGridLayout(this);
    gsCap = new QLabel("Create new sequence", this);
    gsCap->setObjectName("gsCap");
    gsCap->setAutoFillBackground(true);
    gsCap->setStyleSheet("background: grey; color: white;");
    layout->addWidget(gsCap, 0, 0, 1, 4);
    const auto label = [&](const QString& text, int row, int column = 0) {
        auto* l = new QLabel(text, this);
        layout->addWidget(l, row, column);
        return l;
    };
    label("Sequence name:", 1);
    e_sequencename = new QLineEdit(this);
    e_sequencename->setObjectName("e_sequencename");
    e_sequencename->setMaxLength(32);
    layout->addWidget(e_sequencename, 1, 1, 1, 3);
    cb_suffix = new QCheckBox("Add \"_seq\" suffix to folder", this);
    cb_suffix->setObjectName("cb_suffix");
    cb_suffix->setChecked(true);
    layout->addWidget(cb_suffix, 2, 1, 1, 3);
    cb_doNotinc = new QCheckBox("Do not increment file name", this);
    cb_doNotinc->setObjectName("cb_doNotinc");
    cb_doNotinc->hide();
    label("Start numbering frames at:", 3);
    e_startFrame = new QLineEdit("1", this);
    e_startFrame->setObjectName("e_startFrame");
    e_startFrame->setMaxLength(10);
    layout->addWidget(e_startFrame, 3, 1);
    label("File Format:", 4);
    cb_fformat = new QComboBox(this);
    cb_fformat->setObjectName("cb_fformat");
    layout->addWidget(cb_fformat, 4, 1);
    l_jpg = label("JPEG Quality:", 4, 2);
    l_jpg->setObjectName("l_jpg");
    rs_JPEGQ = new QSlider(Qt::Horizontal, this);
    rs_JPEGQ->setObjectName("rs_JPEGQ");
    rs_JPEGQ->setRange(2, 99);
    rs_JPEGQ->setValue(90);
    layout->addWidget(rs_JPEGQ, 5, 2);
    l_JPEGQ = label("90", 5, 3);
    l_JPEGQ->setObjectName("l_JPEGQ");
    label("Sequence location:", 6);
    l_seqLoc = new QLabel(this);
    l_seqLoc->setObjectName("l_seqLoc");
    layout->addWidget(l_seqLoc, 6, 1, 1, 3);
    Button3 = new QPushButton("C&hange", this);
    Button3->setObjectName("Button3");
    Button2 = new QPushButton("&OK", this);
    Button2->setObjectName("Button2");
    Button1 = new QPushButton("&Cancel", this);
    Button1->setObjectName("Button1");
    for (QPushButton* b : {Button3, Button2, Button1}) {
        b->setFlat(true);
        b->setAutoDefault(false);
    }
    layout->addWidget(Button3, 7, 1);
    layout->addWidget(Button2, 7, 2);
    layout->addWidget(Button1, 7, 3);
    // The quality row starts disabled because the format list is still empty; FormShow fills it
    // and cb_fformatChange then decides. The connections below come after the initial values, so
    // none of the handlers runs while the controls are still being set up.
    EnableQuality(false);

    connect(Button2, &QPushButton::clicked, this, &Tf_Sequence::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tf_Sequence::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &Tf_Sequence::Button3Click);
    connect(cb_suffix, &QCheckBox::clicked, this, &Tf_Sequence::cb_suffixClick);
    connect(cb_fformat, &QComboBox::currentIndexChanged, this, &Tf_Sequence::cb_fformatChange);
    connect(rs_JPEGQ, &QSlider::valueChanged, this, &Tf_Sequence::rs_JPEGQChange);
    connect(e_sequencename, &QLineEdit::textChanged, this, &Tf_Sequence::e_sequencenameChange);
    connect(e_startFrame, &QLineEdit::textChanged, this, &Tf_Sequence::e_startFrameChange);
    e_sequencename->installEventFilter(this);
}

void Tf_Sequence::EnableQuality(bool enabled)
{
    rs_JPEGQ->setEnabled(enabled);
    l_jpg->setEnabled(enabled);
    l_JPEGQ->setEnabled(enabled);
}

void Tf_Sequence::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tf_Sequence::FormShow()
{
    // The live picture is left alone while a multi grab is open. The method done applies the same
    // test before it resumes, so the two tests have to stay alike for pause and resume to pair up.
    if (!model::session().MultiGrabOpen())
        model::live().Pause();
    e_startFrame->setText("1");
    Suffix = cb_suffix->isChecked() ? QStringLiteral("_seq") : QString();
    // Lowered on each show, since a dialog that was closed before still has the flag raised and
    // would then accept a close by any route.
    closing_ = false;
    if (projectHost().t_Grabber())
        projectHost().t_Grabber()->stop();
    Location = model::project().ProjectFolder();
    e_sequencenameChange();

    // The blocker lasts to the end of the function, so clearing and refilling the list does not
    // call cb_fformatChange for passing indexes. It is called by hand below, once the final index
    // stands.
    const QSignalBlocker block(cb_fformat);
    cb_fformat->clear();
    cb_fformat->addItems(sequence_table::FormatList(model::options().VideoSource()));
    const int index = windows_.io ? windows_.io->Settings.SequenceFormatIndex : 0;
    // The stored index may come from another source with a list of another length. With 4 entries,
    // an index of 4 or -1 falls back to 0.
    cb_fformat->setCurrentIndex(index >= 0 && index < cb_fformat->count() ? index : 0);
    cb_fformat->setEnabled(true);
    // With cb_justfile on, the choice is fixed: the extra entry goes in at 4, is selected, and the
    // box is disabled. Button2Click builds on that place, as it takes an index above 3 for stills
    // as the original format.
    if (model::options().Values().cb_justfile) {
        cb_fformat->insertItem(4, "Original Format");
        cb_fformat->setCurrentIndex(4);
        cb_fformat->setEnabled(false);
    }
    cb_fformatChange();
    e_sequencename->setFocus();
    e_sequencename->selectAll();
    rs_JPEGQ->setValue(ImageFileIO::JpegQuality.load() >= 2 ? ImageFileIO::JpegQuality.load() : 90);
}

void Tf_Sequence::e_sequencenameChange()
{
    l_seqLoc->setText(sequence_table::SequenceLocation(Location, e_sequencename->text(), Suffix));
}

void Tf_Sequence::e_startFrameChange()
{
    // Other characters are dropped as they are typed or pasted, so 12a becomes 12. The text is
    // written back only when it changed, because setText moves the cursor to the end, and with
    // signals blocked so that the handler does not call itself.
    const QString digits = talmo_str::DigitsAnd(e_startFrame->text(), QString());
    if (digits != e_startFrame->text()) {
        const QSignalBlocker block(e_startFrame);
        e_startFrame->setText(digits);
    }
}

void Tf_Sequence::cb_suffixClick()
{
    Suffix = cb_suffix->isChecked() ? QStringLiteral("_seq") : QString();
    e_sequencenameChange();
}

void Tf_Sequence::Button3Click()
{
    const QString folder = QFileDialog::getExistingDirectory(this, "Select a folder", Location);
    if (!folder.isEmpty())
        Location = path_codec::WithSlash(folder);
    e_sequencenameChange();
}

void Tf_Sequence::cb_fformatChange() { EnableQuality(cb_fformat->currentIndex() == 3); }

// The shared quality is written while the slider moves, not on OK, so Cancel leaves the last
// position in force.
void Tf_Sequence::rs_JPEGQChange()
{
    l_JPEGQ->setText(QString::number(rs_JPEGQ->value()));
    ImageFileIO::JpegQuality = quint8(rs_JPEGQ->value());
}

// The flag has to be up before done is called, because done returns at once without it. Going
// through here is what tells OK and Cancel apart from other ways of closing.
void Tf_Sequence::Finish(int result)
{
    EnableQuality(false);
    closing_ = true;
    done(result);
}

void Tf_Sequence::Button1Click() { Finish(QDialog::Rejected); }
void Tf_Sequence::reject() { Button1Click(); }

void Tf_Sequence::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tf_Sequence::done(int result)
{
    if (!closing_)
        return;
    QDialog::done(result);
    if (!model::session().MultiGrabOpen())
        model::live().Resume();
}

bool Tf_Sequence::eventFilter(QObject* watched, QEvent* event)
{
    // While the name field has the focus the session's shortcuts are detached, so typed letters
    // are not taken as commands. Enter there acts as OK; returning true ends the key's handling.
    if (watched == e_sequencename) {
        if (event->type() == QEvent::FocusIn)
            model::session().SetShortcutsDetached(true);
        else if (event->type() == QEvent::FocusOut)
            model::session().SetShortcutsDetached(false);
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Button2Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_Sequence::Button2Click()
{
    if (!windows_.project || !windows_.io || !projectHost().Present())
        return;
    const bool video = model::options().VideoSource();
    const bool reference = model::options().LiveReference();
    // 1. - 2.
    if (e_startFrame->text().isEmpty())
        e_startFrame->setText("1");
    const qint64 start = sequence_table::DigitsValue(e_startFrame->text());
    const QString prefix = sequence_table::PrefixOf(e_sequencename->text());
    const QString caption = sequence_table::SafeName(e_sequencename->text());
    // The folder is taken from the label, so what is created is what the user was shown.
    const QString sequenceFolder = l_seqLoc->text();
    // 3. - 6. The folders are planned, and checked, before anything is made or changed.
    const sequence_table::SequencePaths plan = sequence_table::PlanSequencePaths(
        sequenceFolder, QString(), model::live().LiveSourceOn(), 0, 0, sequence_table::FolderEntries);
    const QString framesFolder = video ? plan.video[0] : plan.still[0];
    // Sub-item 1 of a table row is its capture folder, as the addRow call below writes it.
    // Comparing these with the planned frames folder finds a sequence that is already listed.
    QStringList tableFolders;
    for (int row = 0; row < windows_.project->lv_sequences->rowCount(); ++row)
        tableFolders << windows_.project->lv_sequences->subItem(row, 1);
    const bool folderExists = QFileInfo::exists(sequenceFolder);
    // An empty refusal means go ahead. The folder's path is added to the message only when the
    // existing folder is what stands in the way; with an empty name or a folder that is already
    // listed, the refusal is shown alone.
    if (const QString refusal = sequence_table::NewSequenceRefusal(prefix, framesFolder, tableFolders, folderExists);
        !refusal.isEmpty()) {
        // An existing folder is never taken over: grabs would overwrite the frames it holds.
        Box(folderExists && !prefix.isEmpty() && !tableFolders.contains(framesFolder)
                ? refusal + "\r\nThe folder exists already:\r\n" + sequenceFolder
                : refusal);
        return;
    }
    // 7.
    QStringList folders{sequenceFolder, sequenceFolder + "X-Files/", sequenceFolder + "X-Files/X-Seq/", framesFolder};
    // A video sequence needs the video folder; stills need the still and preview folders, plus the
    // video folder when there is a live reference. Entries that do not apply are empty and
    // skipped. The video folder may appear twice, which does no harm, as mkpath succeeds on an
    // existing folder. A failure returns before the model is touched.
    folders << (video ? QString() : plan.preview[0]) << (video || reference ? plan.video[0] : QString());
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            Box("Cannot create the sequence folder:\r\n" + folder);
            return;
        }
    }
    model::playback().SetFirstFrameNumber(start >= 0 ? qint32(start) : 1);
    model::folders().SetCurrentSequenceFolder(sequenceFolder);
    project::sequencer().SetRootFolder(model::folders().CurrentSequenceFolder());
    windows_.project->SetSequencePaths(model::folders().CurrentSequenceFolder());
    const int formatIndex = cb_fformat->currentIndex();
    windows_.io->Settings.SequenceFormatIndex = formatIndex;
    // The frames shown and the frames captured can lie apart. Video uses video folder 0 for both;
    // stills are captured to the still folder and viewed from the preview folder, or from the
    // video folder when there is a live reference. The folder lists are read after
    // SetSequencePaths has been given the new folder.
    model::folders().SetFrameFolder(video ? model::folders().VideoFolders()[0] : reference ? model::folders().VideoFolders()[0] : model::folders().PreviewFolders()[0]);
    model::folders().SetCaptureFolder(video ? model::folders().VideoFolders()[0] : model::folders().StillFolders()[0]);

    // 8.
    model::frames().SetFlb(project_records::ListFolderFiles(model::folders().FrameFolder(), projectHost().lb_extensions()));
    model::streams().SetCurrentFolderStream(0);
    model::streams().SetCurrentVideoStream(0);
    windows_.project->DeactivateAllSequences();

    // 9.
    windows_.project->i_prev.fill(Qt::black);
    {
        QPainter painter(&windows_.project->i_prev);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(QPoint(5, 5 + 12), "New sequence");
    }
    windows_.project->il_prevList.append(windows_.project->i_prev);

    // 10. - 11.
    model::sequences().SetLastSequenceNumber(model::sequences().LastSequenceNumber() + 1);
    model::sequences().SetSequenceCount(model::sequences().SequenceCount() + 1);
    if (formatIndex > 3 && !video && model::options().Known()) {
        project_file::ProjectSettings::Properties shown = model::options().properties();
        shown.cb_justfile = true;
        model::options().SetProperties(shown);
    }
    const bool original = model::options().Values().cb_justfile;
    const QString extension = sequence_table::FormatExtension(formatIndex, original, model::folders().OriginalExtension());
    // The capture size is the fallback. A scanner with a known width comes first, then, for
    // stills, the preview size of stream 0; a width of 0 counts as not known and moves on to the
    // next choice.
    int width = model::display().CaptureWidth(), height = model::display().CaptureHeight();
    if (model::options().TwainSource() && windows_.io && windows_.io->Settings.TwainWidth > 0) {
        // The scanner's frames are stored at the size it scans.
        width = windows_.io->Settings.TwainWidth;
        height = windows_.io->Settings.TwainHeight;
    } else if (!video && model::display().PreviewWidths(0) > 0) {
        width = model::display().PreviewWidths(0);
        height = model::display().PreviewHeights(0);
    }
    // 101 lies outside the slider's range of 2 to 99, so it can mark files kept in their original
    // format.
    const QString quality = original ? QStringLiteral("101") : QString::number(rs_JPEGQ->value());
    TListView* table = windows_.project->lv_sequences;
    const int row = table->addRow(caption, 1,
                                  {"0", model::folders().CaptureFolder(), "0", "0", prefix, extension, "5", QString::number(model::sequences().LastSequenceNumber()),
                                   QString::number(model::sequences().SequenceCount()), QString::number(width), QString::number(height), "0",
                                   quality, QString::number(model::playback().FirstFrameNumber())});
    table->selectRow(row);
    table->setFocus();
    windows_.project->lv_sequencesClick();
    // 12.
    model::project().SetCurrentSequence(model::sequences().SelectedSequence());

    // 13.
    project::mixView().RewindPlaying();
    // 14.
    QString history =
        "Create new sequence - " + talmo_str::Quoted(prefix) + " (" + model::project().CurrentSequence().file.Extension;
    if (formatIndex == 2)
        history += ", quality: " + (original ? QStringLiteral("original") : QString::number(rs_JPEGQ->value()));
    history += ")";
    history::log().AddEntry(history);
    if (model::options().Values().cb_UseMulti)
        history::log().AddEntry("Multiexposure is set on. Deatils in the: " + model::folders().CurrentSequenceFolder() + prefix +
                                ".mex");
    // 15.
    model::frames().SetSequenceFrameCount(0);
    // A new sequence has no frames: the counts and the file list are emptied before OpenXSequence
    // and ShowFrame run, so that they do not meet the previous sequence's frames.
    model::frames().SetLastFrameNumber(0);
    model::frames().SetFiles({});
    project::sequencer().OpenXSequence();
    model::frames().SetCurrentFrame(model::frames().SequenceFrameCount());
    project::mixView().ShowFrame(0, 0);
    projectHost().SetGrabbedText(QString::number(model::frames().SequenceFrameCount()));
    // 16.
    Finish(QDialog::Accepted);
    // 17.
    if (reference)
        project::mixView().SelectLiveSource();
    // Finish has already closed the dialog and, unless a multi grab is open, resumed the live
    // picture, so these steps work on a running view.
    windows_.project->lv_sequencesDblClick();
    project::mixView().StopPlaying();
    project::mixView().SetMix(255);
    project::mixView().RestartAutoGrab();
    project::mixView().ShowToggleButtons();
    // 18.
    if (windows_.gate)
        windows_.gate->WriteFolderDesktopIni(model::folders().CurrentSequenceFolder(), false);
}
