/*
 * Turns the rows of the frame list into After Effects import scripts. On showing, the dialog takes
 * the HDRI layers, the frame rate and the 16:9 state from the model and the menu; the playback
 * mode decides which time bases are offered after a change. An export collects the file names,
 * asks for a target, settles the frame size and calls WriteScript, once or once per layer. There
 * fxscript builds the text and text_file saves it. Whether cmb_MEXLayer is enabled is shared
 * state: FormShow sets it and the export reads it to learn if layers exist.
 */
#include "export/script_export_window.h"

#include "capture/current_source.h"
#include "core/image_file_io.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "export/export_host.h"
#include "model/busy.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/progress.h"
#include "model/startup.h"
#include "project/side_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// FormShow looks up the sequence rate among these entries by exact text, so they must be spelled
// the way QString::number writes a rate: 25 is found as "25", while an entry "25.0" would not
// match.
const QStringList kAllTimeBases = {"12", "12.5", "15", "23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
const QStringList kHdTimeBases = {"12", "12.5", "15", "23.976", "24", "25", "29.97", "30"};

int Tell(const QString& text, myDialogs::TMsgDlgType kind = myDialogs::mtInformation)
{
    return myDialogs::MessageDlgWithForm(text, kind, myDialogs::mbOKOnly, model::PublishMessageForm, 0);
}

// Gives the program back however the export ends.
struct LongOperation {
    // Live is paused before the flag goes up, and the destructor undoes both in reverse order, so
    // live does not resume while the program still counts as busy.
    LongOperation()
    {
        model::live().Pause();
        model::busy().SetLongOperationRunning(true);
    }
    ~LongOperation()
    {
        model::busy().SetLongOperationRunning(false);
        model::live().Resume();
    }
};

}  // namespace

Tf_exportFX::Tf_exportFX(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_exportFX");
    setWindowTitle("X-Sequence to After Effects Exporter");
    // Without this, closing the dialog as the last visible window could end the whole application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Fetched once per dialog; WriteScript passes it to BuildScript for each script, so a change
    // to lb_jsx shows up in the scripts written after it.
    lb_jsx = fxscript::Template();

    cb_fbase = new QComboBox(this);
    cb_fbase->setObjectName("cb_fbase");
    cb_pbMode = new QComboBox(this);
    cb_pbMode->setObjectName("cb_pbMode");
    cb_pbMode->addItems({"HD (square pixels)", "DV PAL", "DV NTSC"});
    l_seqFPS = new QLabel(this);
    l_seqFPS->setObjectName("l_seqFPS");
    cmb_MEXLayer = new QComboBox(this);
    cmb_MEXLayer->setObjectName("cmb_MEXLayer");
    cmb_MEXLayer->addItem("No HDRI for Video source");
    cmb_MEXLayer->setEnabled(false);
    cb_169 = new QCheckBox("16:9 aspect (widescreen)", this);
    cb_169->setObjectName("cb_169");
    b_export = new QPushButton("Export", this);
    b_export->setObjectName("b_export");
    b_export->setDefault(true);
    b_cancel = new QPushButton("Cancel", this);
    b_cancel->setObjectName("b_cancel");
    sd = new TSaveDialog(this);
    sd->OwnerWindow = this;
    sd->Filter = "Import script|*.jsx";
    sd->DefaultExt = ".jsx";
    sd->Options = ofOverwritePrompt;

    auto* form = new QFormLayout;
    form->addRow("Time Base:", cb_fbase);
    form->addRow("Playback mode:", cb_pbMode);
    form->addRow("Sequence FPS:", l_seqFPS);
    form->addRow("HDRI Layer:", cmb_MEXLayer);
    form->addRow(cb_169);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_export);
    buttons->addWidget(b_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Wired after both combos got their first entries, so the filling above does not run
    // cb_pbModeChange.
    connect(cb_pbMode, &QComboBox::currentIndexChanged, this, [this] { cb_pbModeChange(); });
    connect(cmb_MEXLayer, &QComboBox::currentIndexChanged, this, [this] { cb_pbModeChange(); });
    connect(b_export, &QPushButton::clicked, this, [this] { b_exportClick(); });
    connect(b_cancel, &QPushButton::clicked, this, [this] { close(); });
    FormCreate();
}

void Tf_exportFX::FormCreate()
{
    // If the mode moved back to index 0 with signals on, cb_pbModeChange would run and put the
    // shorter HD list in place of the full one just filled in.
    QSignalBlocker quiet(cb_pbMode);
    cb_fbase->clear();
    cb_fbase->addItems(kAllTimeBases);
    cb_fbase->setCurrentIndex(0);
    cb_pbMode->setCurrentIndex(0);
}

fxscript::PlaybackMode Tf_exportFX::Mode() const
{
    // The index is cast straight to the enum, so the entries of cb_pbMode must stay in the enum's
    // order. The clamp turns -1, which a combo without a selection reports, into 0.
    return fxscript::PlaybackMode(std::clamp(cb_pbMode->currentIndex(), 0, 2));
}

void Tf_exportFX::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void Tf_exportFX::FormShow()
{
    if (model::options().FolderSource()) {
        // Refilling the combo changes its index, and that signal leads to cb_pbModeChange, which
        // would refill the time bases in the middle of this setup.
        QSignalBlocker quiet(cmb_MEXLayer);
        cmb_MEXLayer->clear();
        cmb_MEXLayer->addItems(side_files::ListHdriLayers(model::folders().CurrentSequenceFolder()));
        cmb_MEXLayer->setCurrentIndex(0);
        // Entry 0 is not a layer of its own, so there is something to choose only from two entries
        // upwards. b_exportClick relies on the same count.
        cmb_MEXLayer->setEnabled(cmb_MEXLayer->count() > 1);
    } else {
        // Layers of an earlier folder source must not turn a video export into layer scripts.
        QSignalBlocker quiet(cmb_MEXLayer);
        cmb_MEXLayer->clear();
        cmb_MEXLayer->addItem("No HDRI for Video source");
        cmb_MEXLayer->setEnabled(false);
    }
    l_seqFPS->setText(QString::number(model::options().FpsBase()));
    // findText gives -1 when the list lacks the rate, for example 24 while PAL offers just "25";
    // the selection then stays as it was.
    const int rate = cb_fbase->findText(l_seqFPS->text());
    if (rate >= 0)
        cb_fbase->setCurrentIndex(rate);
    cb_169->setChecked(mainmenu::menu().Checked(mainmenu::id::N169Mode1));
    // In HD the box may be ticked and greyed at once, since the tick comes from the menu.
    // WriteScript clears it before the pixel aspect is worked out.
    if (Mode() == fxscript::PlaybackMode::HD)
        cb_169->setEnabled(false);
}

void Tf_exportFX::cb_pbModeChange()
{
    // Enabled first for the DV modes; the HD case below takes it back.
    cb_169->setEnabled(true);
    cb_fbase->clear();
    switch (Mode()) {
    case fxscript::PlaybackMode::HD:
        cb_fbase->addItems(kHdTimeBases);
        cb_169->setEnabled(false);
        break;
    case fxscript::PlaybackMode::PAL: cb_fbase->addItem("25"); break;
    case fxscript::PlaybackMode::NTSC: cb_fbase->addItem("29.97"); break;
    }
    cb_fbase->setCurrentIndex(0);
}

// Gathers the files, asks for a file name, then finds the frame size and picks one of three ways
// to write. The dialog closes at the end whether the export succeeded, failed or was cancelled.
void Tf_exportFX::b_exportClick()
{
    {
        // Lives in its own block so that it is released before close() runs below.
        const LongOperation running;
        QStringList files;
        for (const xseq::Row& row : model::frames().Rows())
            files << row.file;
        const TCurrSeq current = exportHost().CurrentSource();
        sd->FileName = fxscript::ProposedName(model::project().ProjectName(), model::project().CurrentSequence().name,
                                              current.Tag);
        if (files.isEmpty()) {
            Tell("The X-Sequence has no frames to export.");
        } else if (sd->Execute()) {
            // The capture size is just a starting value: HD replaces it with the size of the first
            // frame, the DV modes with what ModeSize returns.
            QSize size(model::display().CaptureWidth(), model::display().CaptureHeight());
            bool sized = true;
            if (Mode() == fxscript::PlaybackMode::HD) {
                QString first = files.first();
                // A row's file can end in a marker '*' that is not part of the name on disk:
                // "a_01.jpg*" becomes "a_01.jpg" before its extension is replaced by that of the
                // current source.
                if (first.endsWith(u'*'))
                    first.chop(1);
                QImage picture;
                const QString path = current.Folder + talmo_str::ChangeExt(first, current.Ext);
                const ImageFileIO::Result loaded = ImageFileIO::LoadImageFile(picture, path);
                // Both checks are needed, because a null picture would otherwise pass an empty
                // size on to the script.
                sized = loaded.ok() && !picture.isNull();
                if (sized)
                    size = picture.size();
                else
                    Tell("The size of the first frame is unknown, so no script was written.\n\r" +
                             (loaded.error.isEmpty() ? path : loaded.error),
                         myDialogs::mtError);
            } else {
                size = fxscript::ModeSize(Mode(), size);
            }
            if (sized) {
                const QString folder = current.Folder;
                const bool layered = cmb_MEXLayer->isEnabled() && cmb_MEXLayer->count() > 1;
                // One layer was picked: its name goes into the file name, while the sequence keeps
                // its plain name.
                if (layered && cmb_MEXLayer->currentIndex() > 0) {
                    WriteScript(fxscript::LayerScriptName(sd->FileName, cmb_MEXLayer->currentText()),
                                model::project().CurrentSequence().name, files, size, folder);
                } else if (layered) {
                    // Entry 0 is selected, so the layers from entry 1 on get a script each: a
                    // combo with 3 entries gives 2 scripts, the sequence name followed by "_" and
                    // the layer. The first failed save ends the loop, which spares the user the
                    // same error again for the layers left.
                    for (int k = 1; k < cmb_MEXLayer->count(); ++k) {
                        const QString layer = cmb_MEXLayer->itemText(k);
                        if (!WriteScript(fxscript::LayerScriptName(sd->FileName, layer),
                                         model::project().CurrentSequence().name + "_" + layer, files, size, folder))
                            break;
                    }
                } else {
                    WriteScript(sd->FileName, model::project().CurrentSequence().name, files, size, folder);
                }
            }
        }
    }
    close();
}

// Expects at least one file, as the progress range ends at rows - 1; b_exportClick turns an empty
// list away earlier. A single file gives a range of 0.
bool Tf_exportFX::WriteScript(const QString& fileName, const QString& sequenceName, const QStringList& files,
                              QSize size, const QString& folder)
{
    const QString action = "Exporting to AfterEffects script: " + sequenceName;
    const int rows = int(files.size());
    model::progress().Show(action, "Adding frames...", true, rows - 1);
    // Has to come before PixelAspect reads the box below, because a tick taken over from the menu
    // must not widen the pixels in HD.
    if (Mode() == fxscript::PlaybackMode::HD)
        cb_169->setChecked(false);
    fxscript::ScriptValues values;
    values.sequenceName = sequenceName;
    values.timeBase = cb_fbase->currentText();
    values.rows = rows;
    values.size = size;
    values.pixelAspect = fxscript::PixelAspect(Mode(), cb_169->isChecked(), values.timeBase);
    values.folder = folder;
    // Replaced on each call, so after an export by layers it holds the last script built.
    lb_jsxOut = fxscript::BuildScript(values, files, lb_jsx);
    model::progress().SetPosition(rows - 1);
    // The progress window repaints as it is shown, so "Saving..." is on screen before the save.
    model::progress().Show(action, "Saving...", true, rows - 1);
    const platform::FileResult saved = text_file::Save(fileName, lb_jsxOut);
    // Hidden before the error box opens, so the progress window is gone on failure as well as on
    // success.
    model::progress().Hide();
    if (!saved)
        Tell("The script could not be saved: " + fileName + "\n\r" + saved.error, myDialogs::mtError);
    return saved.ok;
}
