/*
 * Brings sequences, backgrounds and rotoscope videos into the project window's lists, and carries
 * out the last steps of opening a project. An import command pauses the live picture, asks for a
 * file and passes it to the matching Load method, which reads a picture into the shared i_import
 * and adds a preview and a row. When the result is 1 or more, the command has f_io add a line for
 * the item. AfterProjectOpen resets the windows, picks the live source and always ends in
 * AfterSerialRemote, either directly or after a short wait for the serial port.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "app/main_window_messages.h"

#include "app/grabber_info_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/time_lapse_window.h"
#include "core/program_log.h"
#include "export/export_window.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "core/item_rows.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/project_history.h"
#include "core/talmo_str.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/progress.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "platform/drives.h"
#include "platform/program_folder.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "project/history_window.h"
#include "project/import_size_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_records.h"
#include "project/project_window.h"
#include "project/settings_steps.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace mainwindow;

namespace {

using namespace myDialogs;

// The dialog's answer is dropped, so this suits messages after which the code goes on in one way
// only. The Retry question in LoadSequence needs the answer and calls the dialog itself.
void Box(const QString& text, TMsgDlgType kind)
{
    MessageDlgWithForm(text, kind, mbOKOnly, model::PublishMessageForm, 0);
}

void History(const QString& line)
{
    history::log().AddEntry(line);
}

// Only a regular file counts: an empty path or the path of a folder gives false, so the loaders
// report such an item as lost.
bool Exists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

using talmo_str::Quoted;

// The preview of the picture just loaded goes to the project window's preview and to one of its lists.
void AddPreview(const QImage& picture, QList<QImage>& list)
{
    // The size is taken from the picture i_prev holds before it is replaced, so i_prev must
    // already have the wanted preview size when the first item is loaded. A null image would ask
    // for a preview of 0 by 0.
    f_project->i_prev = item_rows::MakePreview(picture, f_project->i_prev.size());
    list.append(f_project->i_prev);
}

// Selecting the new row is part of adding it: LoadSequence and LoadBackground call the list's
// click handler straight afterwards, and OpenSequence1Click then reads the selected sequence.
void AddRow(TListView* list, const item_rows::ItemRow& row)
{
    list->selectRow(list->addRow(row.caption, row.imageIndex, row.subItems));
}

// Creates the dialog on first use and stores it through the reference, so later calls get the same
// object and ignore title and filter. Each command therefore needs a pointer of its own, and sets
// FileName before every Execute because the dialog lives on between uses.
TOpenDialog* Dialog(TOpenDialog*& dialog, TForm1* owner, const QString& title, const QString& filter)
{
    if (!dialog) {
        dialog = new TOpenDialog(owner);
        dialog->Title = title;
        dialog->Filter = filter;
    }
    return dialog;
}

TMenuItem* Item(const TForm1* form, mainmenu::MenuId name) { return form->MenuItem(name); }

// Either menu item may be missing. Whether SplitView1 itself is enabled is not settled here but in
// AfterProjectOpen, from the number of streams.
void SplitViewOff(const TForm1* form)
{
    if (TMenuItem* split = Item(form, mainmenu::id::SplitView1))
        split->setChecked(false);
    if (TMenuItem* refresh = Item(form, mainmenu::id::RefreshVideoSplit1))
        refresh->setEnabled(false);
}

}  // namespace

// A negative number asks for a new sequence; otherwise the given number and name are kept, as for
// one that is already known. The result is the last sequence number, which is the record's own
// number only for a new one. A lost file gives 1 for Retry and -1 for any other answer; an
// unsupported or duplicate sequence gives -1.
int TForm1::LoadSequence(const QString& path, const QString& name, int number, int length, int quality, int start,
                         int state)
{
    QString file = path;
    // A path that is not there gets a second try. RepairSequencePath receives a drive lookup, the
    // path resolver of f_gate and Exists as its test; without f_gate the location is empty and the
    // resolver hands the path back unchanged. The repaired path is tested again below, because the
    // repair can fail too.
    if (!Exists(file)) {
        const QString location = f_gate ? f_gate->l_location->text() : QString();
        const QList<platform::Drive> drives = platform::Drives::current().list();
        file = item_rows::RepairSequencePath(
            path, [&](const QString& p) { return platform::OnDriveOf(drives, p, location); },
            [](const QString& p) { return f_gate ? f_gate->ResolveProjectPath(p) : p; }, Exists);
    }
    if (!Exists(file)) {
        const int answer =
            MessageDlgWithForm("Sequence lost: \r\nname: " + name + "\r\n" + "path: " + file + "\r\r" +
                                   "Click Retry if you want to attempt to load the file next time.",
                               mtError, mbOKRetry, model::PublishMessageForm, 0);
        const int result = answer == mrRetry ? 1 : -1;
        History("Sequence lost: " + Quoted(name) + ", " + Quoted(file) + ". Retry=" + QString::number(result));
        return result;
    }

    TSequence record;
    QStringList files;
    project_records::ScanSequenceFolder(file, files, record);
    model::frames().SetFlb(files);
    // The first file stands for the whole folder: it decides whether the type is supported, and
    // later gives the width, height and preview. The empty test has to come first, since first()
    // must not be called on an empty list.
    if (files.isEmpty() || !ImageFileIO::LoadImageFile(i_import, record.file.Folder + files.first()).ok()) {
        Box("Sequence type is not supported.", mtInformation);
        model::live().Resume();
        return -1;
    }
    // Duplicates are recognised by folder, not by file: choosing another frame from a folder that
    // is already listed is refused as well.
    if (f_project->lv_sequences->findBySubItem(1, record.file.Folder) >= 0) {
        Box("Sequence already imported.", mtInformation);
        model::live().Resume();
        return -1;
    }

    // The count is raised only after the last refusal, so a failed load uses up neither a count
    // nor a number. previewIndex is read after the raise: with a count of 4 before, the new record
    // gets 5.
    model::sequences().SetSequenceCount(model::sequences().SequenceCount() + 1);
    record.file.Width = i_import.width();
    record.file.Height = i_import.height();
    record.length = length;
    record.file.Quality = quality;
    record.file.StartFrame = start;
    record.file.ListState = state;
    record.previewIndex = model::sequences().SequenceCount();
    // With a last number of 7, a call with -1 raises it to 8, numbers the record 8 and returns 8.
    // A call with 3 numbers the record 3, leaves the last number at 7 and returns 7.
    if (number < 0) {
        model::sequences().SetLastSequenceNumber(model::sequences().LastSequenceNumber() + 1);
        record.number = model::sequences().LastSequenceNumber();
    } else {
        record.number = number;
        record.name = name;
    }
    AddPreview(i_import, f_project->il_prevList);
    AddRow(f_project->lv_sequences, item_rows::SequenceRow(record, state));
    f_project->lv_sequencesClick();
    return model::sequences().LastSequenceNumber();
}

// Fills in the caller's record: previewIndex, number and name are set here, while position and
// size stay as the caller gave them. There is no duplicate check, so a caller that needs one must
// make it first, as Importbackground1Click does. Returns -1 on failure, otherwise the last
// background number.
int TForm1::LoadBackground(TBackground& background, int number)
{
    if (!Exists(background.path)) {
        Box("Background lost: \r\nname: " + background.name + "\r\n" + "file: " + background.path, mtError);
        History("Background lost: " + background.name + ", " + background.path);
        return -1;
    }
    if (!ImageFileIO::LoadImageFile(i_import, background.path).ok()) {
        Box("Background type is not supported.", mtError);
        model::live().Resume();
        return -1;
    }
    // The given name is kept aside because the file name overwrites it next. A new background ends
    // up named after its file, for example "sky.jpg"; one that comes with a number gets its given
    // name back.
    const QString given = background.name;
    background.name = QFileInfo(background.path).fileName();
    model::sequences().SetBackgroundCount(model::sequences().BackgroundCount() + 1);
    background.previewIndex = model::sequences().BackgroundCount();
    if (number < 0) {
        model::sequences().SetLastBackgroundNumber(model::sequences().LastBackgroundNumber() + 1);
        background.number = model::sequences().LastBackgroundNumber();
    } else {
        background.number = number;
        background.name = given;
    }
    AddPreview(i_import, f_project->il_BackPrev);
    AddRow(f_project->lv_backgrounds, item_rows::BackgroundRow(background));
    f_project->lv_backgroundsClick();
    return model::sequences().LastBackgroundNumber();
}

// The video is read through f_rotoWindow, which keeps it loaded afterwards. As with backgrounds,
// the caller's record is completed here and numbered by the same rule, and frameCount is added
// from the window. The list's click handler is not called in this case.
int TForm1::LoadRotoscope(TRotoscope& rotoscope, int number)
{
    if (!Exists(rotoscope.path)) {
        Box("Rotoscope lost: \r\nname: " + rotoscope.name + "\r\n" + "file: " + rotoscope.path, mtError);
        History("Rotoscope lost: " + Quoted(rotoscope.name) + ", " + Quoted(rotoscope.path));
        return -1;
    }
    f_rotoWindow->VideoFile = rotoscope.path;
    if (!f_rotoWindow->LoadVideo()) {
        Box(Tf_rotoWindow::LoadErrorText(f_rotoWindow->LoadError, "AVI codec not supported"), mtError);
        model::live().Resume();
        return -1;
    }
    // Frame 0 has to be shown before I_rotoImage is copied, because that picture serves as the
    // preview of the whole video.
    f_rotoWindow->ShowFrameAt(0);
    i_import = f_rotoWindow->I_rotoImage;
    rotoscope.frameCount = f_rotoWindow->VideoFrameCount;
    const QString given = rotoscope.name;
    rotoscope.name = QFileInfo(rotoscope.path).fileName();
    model::sequences().SetRotoscopeCount(model::sequences().RotoscopeCount() + 1);
    rotoscope.previewIndex = model::sequences().RotoscopeCount();
    if (number < 0) {
        model::sequences().SetLastRotoscopeNumber(model::sequences().LastRotoscopeNumber() + 1);
        rotoscope.number = model::sequences().LastRotoscopeNumber();
    } else {
        rotoscope.number = number;
        rotoscope.name = given;
    }
    AddPreview(i_import, f_project->il_RotoPrev);
    AddRow(f_project->lv_rotoscope, item_rows::RotoscopeRow(rotoscope));
    return model::sequences().LastRotoscopeNumber();
}

void TForm1::AddSequenceLine(const QString& path, const QString& name, int number, int length, int quality,
                             int start, int state)
{
    f_io->AddSequenceLine(path, name, number, length, quality, start, state);
}

void TForm1::New1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    // With the video source chosen, a new sequence needs either a running live stream or a DSLR as
    // its source; with other sources this test does not apply.
    if (model::options().VideoSource() && !model::live().LiveStreamRunning() && !model::live().DslrSource()) {
        Box("No camcorder.", mtInformation);
        return;
    }
    // The name is made from the counter before the counter moves on. Both happen before the dialog
    // opens, and nothing here takes the step back, whatever the user does in the dialog.
    f_Sequence->e_sequencename->setText(item_rows::UntitledName(model::sequences().SequencesCreated()));
    model::sequences().SetSequencesCreated(item_rows::NextSequencesCreated(model::sequences().SequencesCreated()));
    model::frames().SetFlb({});
    f_Sequence->exec();
    f_project->UpdatePopupMenus();
    SplitViewOff(this);
    if (model::live().DslrSource() && !model::live().EVFLiveActive())
        model::live().Resume();
}

void TForm1::OpenSequence1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    // From here on each way out has to call Resume, the early return for a refused file included;
    // otherwise the live picture would stay paused.
    model::live().Pause();
    TOpenDialog* dialog = Dialog(od, this, "Import Sequence", QString());
    dialog->FileName = "*.*";
    if (dialog->Execute()) {
        const QString file = dialog->FileName;
        // The suffix is put in lower case, so "shot.CR2" and "shot.cr2" are both seen as ".cr2".
        // Those raw types are turned down here only while the video source is chosen; the general
        // list of extensions is checked after that.
        const QString ext = "." + QFileInfo(file).suffix().toLower();
        QString refusal;
        if ((ext == ".crw" || ext == ".cr2") && model::options().VideoSource())
            refusal = "Sequence type is valid for folder source only.";
        else if (!project_records::IsExtensionInList(file, lb_extensions))
            refusal = "Sequence type is not supported.";
        if (!refusal.isEmpty()) {
            Box(refusal, mtError);
            model::live().Resume();
            return;
        }
        // The name can stay empty because a negative number makes LoadSequence ignore it. Quality
        // 90, start 1 and state 3 are repeated in the AddSequenceLine call below and must match,
        // so that the line agrees with the row. Name and count are read back from the selected
        // sequence, which relies on the new row being the selected one.
        const int c = LoadSequence(file, "", -1, 0, 90, 1, 3);
        if (c >= 1) {
            AddSequenceLine(file, model::sequences().SelectedSequence().name, c, model::sequences().SelectedSequence().count, 90, 1, 3);
            History("Import sequence: " + Quoted(file));
            f_project->DeactivateAllSequences();
            model::project().ClearSequenceFolder();
        }
    }
    model::live().Resume();
    f_project->UpdatePopupMenus();
}

void TForm1::Importbackground1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    model::live().Pause();
    // A width of -1 means that no size has been asked for yet, which differs from an answer of 0.
    // The value lasts for one run of the command, so a later import starts without a remembered
    // size.
    QSize remembered(-1, -1);
    TOpenDialog* dialog = Dialog(od_back, this, "Import Background", QString());
    dialog->Options |= ofAllowMultiSelect;
    dialog->FileName.clear();
    if (dialog->Execute()) {
        const QStringList files = dialog->Files;
        if (files.size() > 1)
            model::progress().Show("Import Background Image", "Importing...", true, int(files.size()));
        const QSize capture(model::display().CaptureWidth(), model::display().CaptureHeight());
        bool cancelled = false;
        for (int i = 0; i < files.size(); ++i) {
            const QString& file = files[i];
            model::progress().SetPosition(i);
            // An unsuitable file costs only itself: it is reported and the loop goes on with the
            // next one. Cancelling the size question, by contrast, ends the whole batch, though
            // backgrounds imported before that stay.
            if (!project_records::IsExtensionInList(file, lb_extensions) ||
                !ImageFileIO::LoadImageFile(i_import, file).ok()) {
                Box("Background type is not supported (" + file + ").", mtError);
                continue;
            }
            QSize size = i_import.size();
            // The choice depends on the picture's size, the capture size, the width remembered so
            // far and the state of cb_same. Own keeps the picture's size, Remembered takes the
            // earlier answer, and Ask opens the size window.
            switch (item_rows::ImportSizeSource(size, capture, remembered.width(), f_resizer->cb_same->isChecked())) {
            case item_rows::ImportSize::Own:
                break;
            case item_rows::ImportSize::Remembered:
                size = remembered;
                break;
            case item_rows::ImportSize::Ask: {
                if (files.size() > 1)
                    f_resizer->cb_same->show();
                QRect answer;
                f_resizer->AskImportSize(size.width(), size.height(), answer);
                if (!f_resizer->ResizerAccepted()) {
                    // The break below leaves only the switch, so this flag carries the cancel out
                    // to the test that ends the loop.
                    cancelled = true;
                    break;
                }
                remembered = answer.size();
                size = answer.size();
                if (size.width() == 0)
                    f_resizer->cb_same->hide();
                break;
            }
            }
            if (cancelled)
                break;
            // A zero size, asked for or remembered, places nothing.
            if (size.width() <= 0 || size.height() <= 0)
                continue;
            const QPoint offset = item_rows::CentredOffset(capture, size);
            // Here the full path is the key, so two files with the same name in different folders
            // are both accepted.
            if (f_project->lv_backgrounds->findBySubItem(0, file) >= 0) {
                Box("Background already imported (" + file + ").", mtInformation);
                continue;
            }
            TBackground record;
            record.path = file;
            record.width = size.width();
            record.height = size.height();
            record.x = offset.x();
            record.y = offset.y();
            // LoadBackground reads the file into i_import once more and sets the record's name and
            // number, so the line and the history entry have to be written after it.
            const int e = LoadBackground(record, -1);
            if (e >= 1) {
                f_io->AddBackgroundLine(record, e);
                History("Import background: " + Quoted(record.name));
            }
        }
    }
    model::progress().Hide();
    f_resizer->cb_same->hide();
    model::live().Resume();
    f_project->UpdatePopupMenus();
}

void TForm1::ImportRotoscope1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    model::live().Pause();
    // Shows the message and resumes the live picture, but cannot end the command: each caller has
    // to return by itself.
    const auto refuse = [this](const QString& text, TMsgDlgType kind) {
        Box(text, kind);
        model::live().Resume();
    };
    // A sequence can have one rotoscope only. It is looked up by the name of the current sequence,
    // so the check comes before any file is asked for.
    if (f_project->lv_rotoscope->findBySubItem(0, model::project().CurrentSequence().name) >= 0) {
        refuse("Sequence has rotoscope already assigned.\n\rTo assign new remove existing.", mtInformation);
        return;
    }
    if (f_project->ArmedSequenceIndex() < 0 && f_project->ReviewSequenceIndex() < 0) {
        refuse("No active sequence.", mtInformation);
        return;
    }
    TOpenDialog* dialog = Dialog(od_roto, this, "Import Rotoscope", "AVI files|*.avi");
    dialog->FileName = "*.avi";
    if (dialog->Execute()) {
        const QString file = dialog->FileName;
        repaint();
        f_rotoWindow->VideoFile = file;
        if (!f_rotoWindow->LoadVideo()) {
            refuse(Tf_rotoWindow::LoadErrorText(f_rotoWindow->LoadError, "AVI codec not supported."), mtError);
            return;
        }
        f_rotoWindow->ShowFrameAt(0);
        i_import = f_rotoWindow->I_rotoImage;
        QSize size = i_import.size();
        // A video that already has the capture size is taken as it is: 1280 by 720 in a 1280 by
        // 720 capture raises no question. Otherwise answer starts as an empty QRect, whose width
        // is 0, so an answer left unfilled ends the import here.
        if (size != QSize(model::display().CaptureWidth(), model::display().CaptureHeight())) {
            QRect answer;
            f_resizer->AskImportSize(size.width(), size.height(), answer);
            size = answer.size();
            if (size.width() == 0) {
                model::live().Resume();
                return;
            }
        }
        TRotoscope record;
        record.sequenceName = model::project().CurrentSequence().name;
        record.sequenceFolder = model::project().CurrentSequence().file.Folder;
        record.sequenceNumber = model::project().CurrentSequence().number;
        record.sync = 0;
        record.step = 1;
        record.path = file;
        record.width = size.width();
        record.height = size.height();
        // The video is loaded a second time in this call, because LoadRotoscope sets the path and
        // loads by itself. The first load was needed to learn the frame size before the record
        // could be filled.
        const int c = LoadRotoscope(record, -1);
        if (c >= 1) {
            f_io->AddRotoscopeLine(record, c);
            History("Import rotoscope: " + Quoted(record.name));
        }
    }
    model::live().Resume();
    f_project->UpdatePopupMenus();
    repaint();
}

void TForm1::Arm1Click() { f_project->Arm1Click(); }
void TForm1::Lock1Click() { f_project->Lock1Click(); }

void TForm1::ExportXSequenceasFramesSequence1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    if (!SequenceHasFrames())
        return;
    // The mix window is switched to its folder for export before the export window runs; either
    // window may be absent.
    if (f_windowMIX)
        f_windowMIX->ForceFolderForExport();
    if (f_expFrames)
        f_expFrames->exec();
}

void TForm1::Export1Click() { ExportXSequenceasFramesSequence1Click(); }

// Runs its steps in a fixed order, since later ones use the windows and settings prepared by
// earlier ones. With the serial remote in use it returns before the opening is complete, so work
// that must come last belongs in AfterSerialRemote and not after a call to this method.
void TForm1::AfterProjectOpen()
{
    // 1. The progress window ends full; grabber mode.
    f_openPrj->pb_open->SetMax(100);
    f_openPrj->pb_open->SetPosition(100);
    f_openPrj->update();
    f_project->UpdateCaption();
    // Changing a window flag in Qt hides a visible window, so visibility is noted first and the
    // window shown again afterwards. When the flag is already set, the whole step is skipped.
    if (!(f_timeLapse->windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool visible = f_timeLapse->isVisible();
        f_timeLapse->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible)
            f_timeLapse->show();
    }
    model::project().SetMode(0);
    model::display().SetSavedOnionMode(4);
    f_openPrj->hide();
    ApplyMenuShortcuts();

    // 2. An empty X-Sequencer.
    model::frames().SetFrameListCount(0);
    f_xseq->SelectedCount = 0;
    model::frames().SetRows({});
    f_xseq->lb_xtemp.clear();
    f_xseq->lb_unused->clear();
    f_xseq->ClearHistory();
    f_xseq->lb_xsClipboard.clear();
    // The thumbnail is painted black first, so that no picture of an earlier project remains when
    // the placeholder file does not exist.
    if (!f_xseq->i32_thumb.isNull())
        f_xseq->i32_thumb.fill(Qt::black);
    if (const QString placeholder = platform::ResourceFile(model::startup().ProgramFolder(), "nothumbnail.jpg");
        QFileInfo::exists(placeholder))
        (void)ImageFileIO::LoadImageFile(f_xseq->i32_thumb, placeholder);
    f_xseq->l_frameInfo->setText("1 - 00:00:00:00");
    f_xseq->l_frameInfo2->setText("File Name");

    // 3.
    model::project().Open();
    f_xseq->FormResize();
    f_xseq->UpdateMenusAndInfo();
    SplitViewOff(this);
    model::project().SetSequenceName("-");

    // 4. The live source the settings choose.
    TMenuItem* splitView = Item(this, mainmenu::id::SplitView1);
    if (model::options().VideoInUse()) {
        // LoadCaptureDevice takes no argument, so the stream and its device are made current
        // before each call. Streams 0 to 3 are gone through this way, and stream 0 is made current
        // again afterwards.
        for (int i = 0; i < 4; ++i) {
            model::streams().SetCurrentVideoStream(i);
            model::captureSetup().SetCaptureDevice(model::streams().VideoStreamDevices(i));
            f_io->LoadCaptureDevice();
        }
        if (model::live().LiveStreamRunning())
            f_camera->StopVideoGraph();
        f_windowMIX->cb_live->setChecked(true);
        model::live().SetLiveSourceOn(true);
        model::streams().SetCurrentVideoStream(0);
        if (splitView)
            splitView->setEnabled(model::streams().VideoStreamCount() != 1);
    } else {
        model::live().SetLiveSourceOn(false);
        model::streams().SetCurrentFolderStream(0);
        if (splitView)
            splitView->setEnabled(model::streams().FolderStreamCount() != 1);
    }

    // 5. - 7.
    f_windowMIX->UpdateFrameDisplay(0, 0);
    model::busy().SetLongOperationRunning(false);
    model::live().SetCaptureDeviceTimedOut(true);
    try {
        ResetCaptureDevice1Click();
    } catch (...) {
        // The devices come back at the next reset; the opening goes on.
        program_log::LogCaught("Resetting the capture devices");
    }
    // A project is open now, so the gate window offers to cancel and go back to it instead of
    // leaving the program.
    f_gate->b_cancel->show();
    f_gate->b_exit->hide();
    f_gate->setWindowTitle("Open Project");
    update();

    // 8. Visible tool windows are toggled off and on again.
    if (f_camera->isVisible()) {
        CameraPreview1Click();
        CameraPreview1Click();
    }
    if (f_project->isVisible()) {
        Project2Click();
        Project2Click();
    }
    if (f_info->isVisible()) {
        Info1Click();
        Info1Click();
    }

    // 9.
    for (int page : {0, 1, 2, 3, 0})
        f_project->pc_project->setCurrentIndex(page);
    f_windowMIX->FormResize();
    f_auxMonitor->FormResize();
    f_bigTC->FormResize();
    f_zoom->FormResize();
    f_audioscope->FormResize();
    f_rotoWindow->ClearReference();

    // 10. - 13. Folder monitors and cameras.
    if (model::options().FolderSource() && settingsSteps() && !settingsSteps()->CheckFolderMonitors(false))
        Settings1Click();
    ApplicationEvents1Activate();
    // The progress window, hidden in step 1, is shown again for setup modes 2 to 4. repaint draws
    // the new text at once; a plain update would wait until the reset call had returned to the
    // event loop.
    if (model::captureSetup().SetupMode() >= 2 && model::captureSetup().SetupMode() <= 4) {
        f_openPrj->l_info->setText("Connecting to the camera...");
        f_openPrj->show();
        f_openPrj->repaint();
        f_camRemote->b_resetClick();
        ApplicationEvents1Activate();
        if (model::captureSetup().SetupMode() == 3)
            f_windowMIX->SelectLiveSource();
    }
    model::captureSetup().SetRemoteShootState(0);

    // 14. - 15. The serial remote: its port opens a moment after its settings are read, and the opening
    // goes on from there.
    if (settingsSteps() && model::options().Program().cb_RS) {
        f_openPrj->l_info->setText("Connecting to the Motion Control device...");
        f_openPrj->show();
        f_openPrj->repaint();
        f_io->ReadSerialSettings();
        // The port is reconnected before AfterSerialRemote sets its polling. The callback holds
        // the step object for as long as it exists, which covers the wait. The return below keeps
        // the final steps from running a second time.
        platform::After(100, this, [this, step = model::Busy::Step()] {
            ForwardTo(settingsSteps(), &SettingsSteps::ReconnectRemotePort, f_io->SerialSettings);
            AfterSerialRemote();
        });
        return;
    }
    AfterSerialRemote();
}

// The common end of opening a project, reached with or without the serial remote. Polling is set
// in both cases, following the option.
void TForm1::AfterSerialRemote()
{
    ForwardTo(settingsSteps(), &SettingsSteps::SetRemotePoll, model::options().Program().cb_RS);
    // The camera and serial steps may have shown the progress window again, so it is hidden here
    // for good.
    f_openPrj->hide();

    // 16.
    f_xseq->SetRootFolder(model::startup().ProgramFolder());
    // The toggle is the opposite of the live box: when cb_live is checked, the toggle is off.
    f_simplePanel->lsb_VFToggle->setChecked(!f_windowMIX->cb_live->isChecked());
    model::session().SetGateActive(false);

    // 17. The sequence the project file keeps armed is opened again.
    TListView* sequences = f_project->lv_sequences;
    for (int row = 0; row < sequences->rowCount(); ++row) {
        // Image 0 marks the row to open. It is set to 1 and the row selected before the
        // double-click handler runs, and the loop stops there, so at most one sequence is opened.
        if (sequences->imageIndex(row) == 0) {
            sequences->setImageIndex(row, 1);
            sequences->selectRow(row);
            f_project->lv_sequencesDblClick();
            break;
        }
    }

    // 18.
    f_camRemote->LoadTestShots();
}
