// The main window's side of the mix picture: it gathers what the controls say, runs the picture steps of
// playback/mix_picture and hands the result to the mix window.
#include "app/main_window.h"

#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/watch_folder.h"
#include "core/colorref.h"
#include "core/frame_buffers.h"
#include "core/image_file_io.h"
#include "core/image_routines.h"
#include "core/list_view.h"
#include "core/talmo_str.h"
#include "core/my_dialogs.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/program_folder.h"
#include "playback/aux_monitor_window.h"
#include "playback/chroma_key_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_picture.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/rotoscope_window.h"
#include "platform/delay.h"
#include "timeline/audio_track_window.h"
#include "timeline/markers.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QThreadPool>

#include <vector>

using namespace mixpicture;

namespace {

// Renders that fail in a row before the failure is reported; each rebuilds the frame buffers.
constexpr int kRenderRetries = 3;

// A menu id with no item counts as unchecked, so callers need no null test of their own.
bool Checked(const TForm1* form, mainmenu::MenuId name)
{
    TMenuItem* item = form->MenuItem(name);
    return item && item->isChecked();
}

// A COLORREF keeps red in its lowest byte; the picture code here takes red in the highest of
// three. Pure red therefore goes in as 0x0000FF and comes out as 0xFF0000.
quint32 Rgb(quint32 colorRef)
{
    const QColor c = ColorFromColorRef(colorRef);
    return quint32(c.red()) << 16 | quint32(c.green()) << 8 | quint32(c.blue());
}

Mask MaskNow()
{
    Mask mask;
    // The position and size below are filled in whether or not the mask is active, so a reader has
    // to test active first.
    mask.active = model::display().MaskChoice() > 0 && f_windowMIX && f_windowMIX->Mask1->isChecked();
    mask.height = model::display().MaskHeight();
    mask.width = model::display().MaskWidth();
    mask.left = model::display().MaskLeft();
    mask.top = model::display().MaskTop();
    return mask;
}

Grid GridNow(const TForm1* form)
{
    // The last value is the BoldMarkers1 item, the same one that is passed to DrawAllBold for the
    // markers, so one menu choice governs both.
    return {Checked(form, mainmenu::id::ShowGrid1), model::display().GridStepX(), model::display().GridStepY(), Rgb(model::display().GridColor()), Checked(form, mainmenu::id::BoldMarkers1)};
}

int MaskOpacityNow()
{
    // Until the options are known the opacity is 70; after that the stored value is cut to a whole
    // number.
    return model::options().Known() ? int(model::options().properties().rx_OverlayMaskOpacity) : 70;
}

TextOverlay LipsyncInfoNow(const TForm1* form)
{
    // f_windowMIX is used without a test here, so a caller must have made sure it exists. The text
    // is worked out even when the menu item is off; only shown tells whether it is wanted.
    TextOverlay text = LipsyncInfo(model::display().LipsyncInfoText(), model::display().CaptureWidth(), model::display().CaptureHeight(), f_windowMIX->LiveOffset > 1);
    text.shown = Checked(form, mainmenu::id::ShowLipsyncInfo1);
    return text;
}

TextOverlay AudioscopeHintNow(const TForm1* form)
{
    // An empty overlay stands for "nothing to draw". DrawAudioscopeHint calls this without looking
    // at the mix window first, which is why the window is tested below and its absence is taken as
    // a LiveOffset of 1 or less.
    if (!model::audio().AudioOpened() || !f_audioscope || !Checked(form, mainmenu::id::ShowAudioscopeHint1))
        return {};
    return AudioscopeHint(f_audioscope->Hints(), model::audio().CurrentAudioFrame(), model::display().CaptureWidth(), model::display().CaptureHeight(),
                          f_windowMIX && f_windowMIX->LiveOffset > 1);
}

bool KeyerOn() { return f_keyer && f_keyer->cb_keyer->isChecked(); }

// Takes one snapshot of the controls, so that the picture steps work from plain values and a
// single render cannot see a control in two states. The mix window must exist. The keyer, gain and
// camera windows may be missing, and their fields then keep what RenderValues starts with.
RenderValues RenderValuesNow(const TForm1* form)
{
    const Tf_windowMIX* mix = f_windowMIX;
    RenderValues v;
    v.differenceKey = mix->cb_difference->isChecked();
    v.mix = mix->se->value();
    // The drawing board needs a live source; over stored frames alone it stays off even with its
    // menu item checked.
    v.drawBoard = Checked(form, mainmenu::id::ShowDraw1) && model::live().LiveSourceOn();
    v.drawLinePending = model::display().DrawLinePending();
    v.lineStart = model::display().DrawLineStart();
    v.lineEnd = model::display().DrawLineEnd();
    v.brushSize = model::display().BrushSize();
    // QColor::rgb() carries the alpha in the top byte. Cutting it off gives the 0xRRGGBB form that
    // Rgb() also returns: opaque red 0xFFFF0000 becomes 0xFF0000.
    v.lineColor = mix->col_marker.rgb() & 0xFFFFFFu;
    // Depth-of-field note and zoom frame belong to a camera's running live view, so all three
    // conditions must hold before the remote window's boxes are looked at.
    const bool cameraLive = model::live().DslrSource() && model::live().EVFLiveActive() && model::live().LiveSourceOn();
    if (cameraLive && f_camRemote && f_camRemote->cb_showDOF->isChecked())
        v.dofNote = DofNote();
    if (cameraLive && f_camRemote && Checked(form, mainmenu::id::EVFZoomFrame1)) {
        const Tf_camRemote::TRect& z = f_camRemote->EVFZoomRect;
        v.zoomRect = EvfZoomFrame(model::captureSetup().CameraSDK(), {z.Left, z.Top, z.Right, z.Bottom},
                                  f_camRemote->EVFCoordSize, model::display().CaptureWidth(),
                                  model::display().CaptureHeight(), f_camRemote->cb_showzoom->isChecked());
        // An empty rectangle from EvfZoomFrame switches the frame off, so zoomFrame is never set
        // without an area to draw.
        v.zoomFrame = !v.zoomRect.isEmpty();
    }
    v.grid = GridNow(form);
    v.mask = MaskNow();
    v.maskOpacity = MaskOpacityNow();
    v.safe.shown = mix->cb_safe->isChecked();
    if (model::options().Known()) {
        const model::OptionValues options = model::options().Values();
        v.safe.titleSafe = options.cb_titlesafe;
        v.safe.centerCross = options.cb_centercross;
        v.safe.centerLines = options.cb_centerlines;
        v.safe.contour = options.cb_bContour;
    }
    // The first argument is true at the end of the frame list or with tb at its 255 position;
    // either one is enough, whatever the other says.
    v.safe.color = SafeAreaColor(model::frames().CurrentFrame() == model::frames().FrameListCount() || mix->tb->value() == 255, model::live().LiveSourceOn());
    v.audioscopeHint = AudioscopeHintNow(form);
    v.lipsyncInfo = LipsyncInfoNow(form);
    if (f_keyer) {
        v.keyer = f_keyer->cb_keyer->isChecked();
        v.keyInvert = f_keyer->cb_invert->isChecked();
        v.keyBlack = f_keyer->cb_black->isChecked();
        v.keyRed = f_keyer->rs_r->value();
        v.keyGreen = f_keyer->rs_g->value();
        v.keyBlue = f_keyer->rs_b->value();
        v.keyTolerance = f_keyer->rs_t->value();
    }
    if (f_evfgain) {
        // The live anaglyph needs a live source. BuildOnionPicture pairs stored exposures only
        // while the live source is off, so the two ways of making an anaglyph exclude each other.
        v.anaglyph = f_evfgain->cb_3dAna->isChecked() && model::live().LiveSourceOn();
        v.swapEyes = f_evfgain->cb_swapLR->isChecked();
        v.anaglyphOption = model::display().AnaglyphOption();
        v.anaglyphShift = f_evfgain->rs_anaConv->value();
        // Gain is tied to the live source and its own box, while brightness, contrast and
        // saturation below are passed on without either condition.
        v.effects.gain = model::live().LiveSourceOn() && f_evfgain->cb_gain->isChecked();
        v.effects.gainRed = f_evfgain->rs_r->value();
        v.effects.gainGreen = f_evfgain->rs_g->value();
        v.effects.gainBlue = f_evfgain->rs_b->value();
        v.effects.brightness = f_evfgain->rs_br->value();
        v.effects.contrast = f_evfgain->rs_cn->value();
        v.effects.saturation = f_evfgain->rs_st->value();
    }
    v.effects.grey = Checked(form, mainmenu::id::BlackWhitePreview1);
    v.rotate180 = Checked(form, mainmenu::id::Rotate1801);
    v.flipHorizontal = Checked(form, mainmenu::id::FlipHorizontal1);
    return v;
}

// picture at size in the 24-bit format, made anew only when it is not.
bool Fit(QImage& picture, QSize size)
{
    // A picture that already fits keeps its old pixels, so calling this for each frame costs no
    // allocation, but the caller must not expect a cleared picture.
    if (picture.size() == size && picture.format() == QImage::Format_BGR888)
        return true;
    // A failed allocation leaves a null picture and returns false; callers chain several calls
    // with && and stop at the first such failure.
    picture = framebuffers::NewBuffer(size);
    return !picture.isNull();
}

// Read from the controls once, before any file is loaded. The decoding threads then use this copy
// and need not touch a widget, which Qt allows only on the GUI thread.
struct AnaglyphPair {
    bool swap = false;
    int option = 4;
    int shift = 0;
};

// picture becomes the anaglyph of itself (left) and right, in the live-view gain window's settings.
bool PairIntoAnaglyph(QImage& picture, QImage right, const AnaglyphPair& pair)
{
    // Both eyes must have the same size and format before they are combined. The right one is
    // stretched to the left one's size without keeping its proportions, which is the default of
    // QImage::scaled.
    if (right.size() != picture.size() || right.format() != picture.format())
        right = right.scaled(picture.size()).convertToFormat(picture.format());
    QImage result(picture.size(), picture.format());
    // Swapping just exchanges the two arguments. The result is built in a picture of its own
    // because both inputs are still being read, and picture is replaced only on success, so a
    // failure leaves it as it was.
    if (!ComposeAnaglyph(result, pair.swap ? right : picture, pair.swap ? picture : right, pair.option, pair.shift))
        return false;
    picture = std::move(result);
    return true;
}

// The grey picture of a folder that has acquired nothing yet, in its preview size.
QImage NoAcquiredImage(QSize preview)
{
    // A preview size of 0 x 0 would give a null image that cannot be painted on, so each side is
    // raised to at least 1.
    preview = preview.expandedTo(QSize(1, 1));
    QImage tile(preview, QImage::Format_BGR888);
    tile.fill(QColor(153, 153, 153));
    QPainter painter(&tile);
    QFont font("Arial");
    // The letters are a twentieth of the height: 24 pixels at 480. Below a height of 20 the
    // division gives 0, which Qt does not accept as a pixel size, hence the lower bound of 1.
    font.setPixelSize(std::max(preview.height() / 20, 1));
    painter.setFont(font);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(tile.rect(), Qt::AlignCenter, "NO ACQUIRED IMAGE");
    return tile;
}

}  // namespace

// Renders one mix picture: the controls are read, the buffers fitted, live and stored sides
// composed, markers drawn, the result turned, and the window asked to repaint. Live frames arrive
// here through RefreshScopes; the onion buttons and both split views call it directly.
void TForm1::t_Grabber2Timer()
{
    if (!model::project().ProjectOpen() || model::session().Closing() || !f_windowMIX)
        return;
    Tf_windowMIX* mix = f_windowMIX;
    // The onion group follows the difference key without its handler: no render from inside the render.
    if (mix->cb_difference->isChecked() && mix->OnionIndex() != 0)
        mix->SetOnionIndex(0);

    bool ok = false;
    try {
        const RenderValues values = RenderValuesNow(this);
        // RenderBuffer sets the size for the whole render. The other buffers are refitted to it
        // below, so a change of size needs to be made in RenderBuffer alone.
        const QSize size = RenderBuffer.size();
        ok = !RenderBuffer.isNull() && Fit(mix->fi_show, size) && Fit(fi_main, size) && Fit(fi_shot, size) &&
             Fit(WorkDIB, size);
        // Skipped when a buffer could not be fitted, since ok is tested first. The values and
        // pictures are handed over together, and fi_show receives the mix that the later steps
        // draw on.
        ok = ok && ComposeLiveAndMix(values, {&model::live().Image1(), &i_drawBoard, &RenderBuffer, &fi_main, &fi_shot, &mix->fi_show});
        if (ok && Checked(this, mainmenu::id::ShowMarkers1) && model::sequences().Markers())
            model::sequences().Markers()->DrawAllBold(mix->fi_show, Checked(this, mainmenu::id::BoldMarkers1));
        // Comes after the markers, so Orient gets a picture that already contains them and they
        // are turned along with the rest.
        ok = ok && Orient(values, mix->fi_show, WorkDIB);
    } catch (const std::exception&) {
        // An exception, such as a failed allocation, is counted like any other failed render and
        // takes the same retry path below.
        ok = false;
    }
    if (ok) {
        // One good render clears the count, so scattered failures never add up to the limit.
        RenderFailures = 0;
        mix->fi_showView->update();
        if (f_auxMonitor && f_auxMonitor->isVisible()) {
            // Copied into the picture it already has, so nothing is allocated per frame.
            if (Fit(f_auxMonitor->fi_show, mix->fi_show.size()))
                StretchInto(f_auxMonitor->fi_show, mix->fi_show, f_auxMonitor->fi_show.rect());
            // Asked for even if Fit failed above; the monitor then has a null picture to show and
            // the main render still counts as good.
            f_auxMonitor->fi_showView->update();
        }
        return;
    }
    // The buffers are rebuilt a few times, without waiting on this thread; then the failure is reported once.
    ++RenderFailures;
    // With three retries, failures 1 to 3 fall through to the rebuild below, failure 4 writes the
    // log line, and from failure 5 on the method returns silently until a render succeeds.
    if (RenderFailures > kRenderRetries) {
        if (RenderFailures == kRenderRetries + 1)
            WriteLog("The mix picture cannot be rendered at " + QString::number(model::display().CaptureWidth()) + "x" +
                     QString::number(model::display().CaptureHeight()));
        return;
    }
    // The live source is paused around the rebuild and resumed only for a video source. Nothing is
    // rendered again here; the next call of this method tries with the new buffers.
    model::live().Pause();
    FreeFrameBuffers();
    CreateBitmaps();
    if (model::options().VideoSource())
        model::live().Resume();
}

// Takes a picture from the grabber into the live picture and sets off scopes and render.
void TForm1::grabberBuffer(const QImage& sample)
{
    // Dropped when the options are known to use no video source and the live source is off. While
    // the options are still unknown the sample is let through.
    if (model::options().Known() && !model::options().VideoSource() && !model::live().LiveSourceOn())
        return;
    // With a DSLR source the sample itself is not stored, but the scopes and the render below
    // still run with the current live picture.
    if (!model::live().DslrSource()) {
        model::Live& live = model::live();
        // A sample of the same size and format is drawn into the existing picture, which avoids an
        // allocation per frame. Any difference, such as a new capture size, replaces the picture
        // with a 24-bit version of the sample.
        if (live.Image1().size() == sample.size() && live.Image1().format() == sample.format())
            live.DrawImage1([&sample](QImage& picture) { StretchInto(picture, sample, picture.rect()); });
        else
            live.SetImage1(sample.convertToFormat(QImage::Format_BGR888));
    }
    RefreshScopes();
}

void TForm1::RefreshScopes()
{
    // The frames being averaged are shown only when the averager's window is.
    if (f_averager && f_averager->Averaging && !(model::options().Known() && model::options().Values().cb_showAver))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Days since 30 December 1899 with the time of day as a fraction, the form of an OLE date.
    // Noon on 1 January 1900 is 2 whole days plus 43200000 / 86400000, so 2.5.
    model::timeLapse().SetLastLiveFrameTime(double(QDate(1899, 12, 30).daysTo(now.date())) +
                                            now.time().msecsSinceStartOfDay() / 86400000.0);
    if (f_zoom && f_zoom->isVisible() && f_zoom->ZoomLocked)
        f_zoom->ZoomAt(model::display().ZoomPointX(), model::display().ZoomPointY());
    // The scopes measure the picture as it came in, so not while the live-view gain corrections are on.
    if (f_histogram && !(f_evfgain && f_evfgain->cb_gain->isChecked()))
        f_histogram->FeedScopes(model::live().Image1());
    // The render comes last, after magnifier and scopes. The early return for averaging at the top
    // skips it too, so the mix picture stands still while hidden averaging runs.
    t_Grabber2Timer();
}

void TForm1::DarkenRect(QImage& Buffer, int X, int Y, int Columns, int Rows, int Percent)
{
    // The namespace has to be written out. Inside this method the plain name would find the method
    // itself, in spite of the using directive, and it would call itself without end.
    mixpicture::DarkenRect(Buffer, X, Y, Columns, Rows, Percent);
}

// Builds the stored side of the mix from the frames before Position. False means that a layer, a
// buffer or the composition failed. True can also mean that nothing had to be done, in which case
// Picture is untouched.
bool TForm1::BuildOnionPicture(QImage& Picture, const QStringList& Files, int Levels, int Position)
{
    // A split view in progress blocks the build. Both split views therefore clear their flag
    // before they call this method at their end.
    if (!model::busy().GrabberReady() || model::display().SplitViewComposing() || !f_windowMIX)
        return true;
    Tf_windowMIX* mix = f_windowMIX;
    // Level 6 stands for the user's own number of layers. It comes from rg_onionClick, where the
    // sixth button has index 5 and is stored as 6.
    if (Levels == 6)
        Levels = model::display().OnionCustomLevel();
    if (mix->se->value() == 255 && !KeyerOn())
        return true;  // the stored side would not be seen

    bool external = false;
    // In mode 2 the stored side is the rotoscope. Here external decides whether layers are read
    // from the sequence's files instead: useRotoFrame is asked inside the frame list,
    // Useexternalwindowonly1 at its end.
    if (model::project().AppMode() == 2) {
        external = Checked(this, mainmenu::id::Useexternalwindowonly1);
        if (model::frames().CurrentFrame() < model::frames().FrameListCount())
            external = Checked(this, mainmenu::id::useRotoFrame);
        // Inside the list the index is one less than the current frame; at the end of the list it
        // is taken as it is.
        const int k = model::frames().CurrentFrame() < model::frames().FrameListCount() ? model::frames().CurrentFrame() - 1 : model::frames().CurrentFrame();
        // With step 2 and sync 5, current frame 4 of 10 gives k = 3 and picture 2 * 3 + 5 = 11; at
        // frame 10, k stays 10 and the picture is 25. Without any frames sync alone decides.
        const int frame = model::frames().SequenceFrameCount() == 0 || model::frames().FrameListCount() == 0
                              ? model::sequences().CurrentRotoscope().sync
                              : model::sequences().CurrentRotoscope().step * k + model::sequences().CurrentRotoscope().sync;
        if (f_rotoWindow)
            f_rotoWindow->ShowFrameAt(frame);
        // The rotoscope window supplies a single picture, so the number of layers and the position
        // asked for no longer matter.
        if (!external) {
            Levels = 1;
            Position = 1;
        }
    }
    model::session().SetPlaybackRunning(false);
    // Zero layers still means the latest one.
    if (Levels == 0)
        Levels = 1;
    // A position of -1 stands for the end of the list; with 12 files it becomes 12.
    if (Position == -1)
        Position = int(Files.size());
    lb_oskin = OnionLayers(Files, Position, Levels);
    // No more layers than there are names, but at least 1: 5 levels with 3 names become 3, and
    // with no names 1.
    Levels = std::max<int>(std::min<int>(Levels, int(lb_oskin.size())), 1);

    // Kept so that the label can be put back after loading, on success and on failure alike.
    const QString savedLabel = mix->l_currSeqFrame->text();
    // Decoding several files holds up this thread, so the label is painted at once with repaint();
    // an update() would not show before the work is over.
    if (Levels > 3) {
        mix->l_currSeqFrame->setText("onion skin");
        mix->l_currSeqFrame->repaint();
    }

    const int w = model::display().CaptureWidth(), h = model::display().CaptureHeight();
    const bool grabberOrExternal = model::project().AppMode() == 0 || external;
    // Without a video source, or in split view, the layers are read from the .jpg files of the
    // same name instead of the full frames.
    const bool previews = (model::options().Known() && !model::options().VideoSource()) || Checked(this, mainmenu::id::SplitView1);
    // The layers oldest first; their files decode in parallel, the composition stays in order.
    struct Load {
        // An empty path marks a picture that is already in memory, which the thread pool passes
        // over.
        QString path;
        QImage picture;
        bool loaded = false;
        QString rightPath;  // the other exposure, paired into an anaglyph
    };
    // The first exposure of a multi-exposure series is the other eye of a stored anaglyph.
    const QList<side_files::ExposureRow> exposures = model::options().capture().lv_exposures;
    // Only stored pictures are paired here. A live source gets its anaglyph from the render
    // values, and without an exposure row there is no second eye to look for.
    const bool pairExposures =
        f_evfgain && f_evfgain->cb_3dAna->isChecked() && !model::live().LiveSourceOn() && !exposures.isEmpty();
    const QString exposureFolder = pairExposures ? exposures[0].exposure + "/" : QString();
    AnaglyphPair pair;
    if (pairExposures) {
        pair.swap = f_evfgain->cb_swapLR->isChecked();
        pair.option = model::display().AnaglyphOption();
        pair.shift = f_evfgain->rs_anaConv->value();
    }
    std::vector<Load> loads;
    // Counts down so that the oldest layer is loaded first: with Levels 3 and Position 5, j runs
    // 3, 2, 1 and takes names 2, 1 and 0. A Position of 0 ends the loop at once and gives no
    // layer.
    for (int j = Levels; j >= 1 && Position >= j; --j) {
        if (model::project().AppMode() == 2 && !external)
            break;
        // Mode 1 uses the first name whatever j is. In the other modes value() returns an empty
        // string for an index outside the list instead of failing.
        QString name =
            model::project().AppMode() == 1 ? (lb_oskin.isEmpty() ? QString() : lb_oskin[0]) : lb_oskin.value(j - 1);
        if (previews)
            name = talmo_str::ChangeExt(name, ".jpg");
        const QString right = model::folders().FrameFolder() + exposureFolder + name;
        // When the other exposure has no file of this name, its path stays empty and the frame is
        // used unpaired instead of being refused.
        loads.push_back({model::folders().FrameFolder() + name, QImage(), false,
                         pairExposures && QFileInfo::exists(right) ? right : QString()});
    }
    // The rotoscope picture comes ready from its window. A null one is marked as not loaded, so it
    // fails the build below just as an unreadable file does.
    if (model::project().AppMode() == 2 && !external && f_rotoWindow)
        loads.push_back({QString(), f_rotoWindow->I_rotoImage, !f_rotoWindow->I_rotoImage.isNull(), QString()});
    QThreadPool pool;
    // One thread per file at most, and no more than the processor runs at once; the outer bound of
    // 1 covers an empty list. The pool belongs to this call, so waiting for it waits for these
    // files alone.
    pool.setMaxThreadCount(std::max(1, std::min<int>(int(loads.size()), QThread::idealThreadCount())));
    for (Load& load : loads)
        if (!load.path.isEmpty())
            pool.start([&load, &pair] {
                // Each task writes only to its own entry, through a reference. The vector must be
                // complete before the first task starts, as a later push_back could move the
                // entries away from under it.
                load.loaded = ImageFileIO::LoadImageFile(load.picture, load.path).ok();
                QImage right;
                // A right eye that exists but cannot be read or combined fails the whole layer; it
                // does not fall back to the left picture.
                if (load.loaded && !load.rightPath.isEmpty())
                    load.loaded = ImageFileIO::LoadImageFile(right, load.rightPath).ok() &&
                                  PairIntoAnaglyph(load.picture, right, pair);
            });
    // The tasks refer to loads and pair on this stack, so no path may leave the method, or read a
    // picture, before this wait is over.
    pool.waitForDone();

    bool ok = Fit(WorkBuffer, QSize(w, h)) && Fit(fi_temp, QSize(w, h)) && Fit(Picture, QSize(w, h));
    std::vector<OnionLayer> layers;
    for (const Load& load : loads) {
        // One failed layer gives up the whole picture, so a stack with a gap in it is never shown.
        if (!load.loaded) {
            ok = false;
            break;
        }
        // The full capture area is the normal target. A background uses its own rectangle, and a
        // rotoscope from the window is centred at its stored size.
        QRect target(0, 0, w, h);
        if (model::project().AppMode() == 1)
            target = QRect(model::sequences().CurrentBackground().x, model::sequences().CurrentBackground().y, model::sequences().CurrentBackground().width, model::sequences().CurrentBackground().height);
        else if (model::project().AppMode() == 2 && !external)
            target = CenteredRect(w, h, model::sequences().CurrentRotoscope().width, model::sequences().CurrentRotoscope().height);
        // The layer holds a pointer to the picture inside loads, which therefore must not change
        // until ComposeOnion has returned.
        layers.push_back({&load.picture, target, !grabberOrExternal});
    }
    // Compares sizes once, until the done flag is reset, and on the oldest layer only. Backgrounds
    // and the window's rotoscope are left out, since they have rectangles of their own.
    if (ok && grabberOrExternal && !model::display().SizeCheckDone() && !loads.empty() && !loads.front().picture.isNull()) {
        // Marked first: a rebuild while the box is open cannot open another.
        model::display().SetSizeCheckDone(true);
        SizeCheck check;
        // Without a camera window both source sizes equal the capture size, so they bring no
        // difference of their own into the check.
        check.cap = check.sourceFlagged = QSize(w, h);
        if (f_camera) {
            TCurrSeq source;
            // The same variable is filled twice, once per flag, so the first size has to be copied
            // out before the second call.
            f_camera->GetCurrentSource(false, source);
            check.cap = QSize(source.Width, source.Height);
            f_camera->GetCurrentSource(true, source);
            check.sourceFlagged = QSize(source.Width, source.Height);
        }
        check.picture = loads.front().picture.size();
        check.sequence =
            QSize(model::project().CurrentSequence().file.Width, model::project().CurrentSequence().file.Height);
        check.folderSource = model::options().FolderSource();
        check.liveSourceOn = model::live().LiveSourceOn();
        check.captureWidth = model::display().CaptureWidth();
        check.widthLimit = model::display().WidthLimit();
        const QString warning = SizeWarning(check);
        if (!warning.isEmpty())
            myDialogs::MessageDlg(warning, myDialogs::mtWarning, myDialogs::mbOKOnly, 0);
    }
    if (ok) {
        LayerOverlays overlays{GridNow(this), mix->cb_safe->isChecked(), MaskNow(), MaskOpacityNow(),
                               AudioscopeHintNow(this), LipsyncInfoNow(this)};
        const auto mode = BlendMode(model::options().onionSets().cb_osModes);
        const int opacity = int(model::options().onionSets().rx_osOpacity);
        // WorkBuffer and fi_temp were fitted above to the same size as Picture and serve as the
        // composition's working space.
        ok = ComposeOnion(layers.data(), int(layers.size()), overlays, mode, opacity, WorkBuffer, fi_temp, Picture);
        if (ok && model::project().AppMode() == 2 && !external && model::sequences().CurrentRotoscope().frameCount > 0) {
            const int k = model::frames().CurrentFrame() < model::frames().FrameListCount() ? model::frames().CurrentFrame() - 1 : model::frames().CurrentFrame();
            const int frame = model::sequences().CurrentRotoscope().step * k + model::sequences().CurrentRotoscope().sync;
            // Marks that the rotoscope has reached its last picture: with 24 pictures the bar
            // appears from index 23 on. At 1920 x 1080 its outline runs from (1912, 540) to (1918,
            // 1078) and rows 541 to 1076 are filled.
            if (frame >= model::sequences().CurrentRotoscope().frameCount - 1) {
                Frame(Picture, w - 8, h / 2, w - 2, h - 2, kBlack);
                for (int y = h / 2 + 1; y < h - 3; ++y)
                    HLine(Picture, w - 7, w - 3, y, 0xFF0000);
            }
        }
    }
    // Put back before the failure return below, so a failed build does not leave "onion skin"
    // standing in the window.
    mix->l_currSeqFrame->setText(savedLabel);
    mix->l_currSeqFrame->update();
    if (!ok)
        return false;
    // Done before the markers are drawn, so that they keep their own colours.
    if (mix->cb_difference->isChecked())
        GreyInverted(Picture);
    if (Checked(this, mainmenu::id::ShowMarkers1) && model::sequences().Markers())
        model::sequences().Markers()->DrawAllBold(Picture, Checked(this, mainmenu::id::BoldMarkers1));
    return true;
}

void TForm1::DrawAudioscopeHint(QImage& Canvas)
{
    DrawText(Canvas, AudioscopeHintNow(this));
}

void TForm1::DrawLipsyncInfo(QImage& Canvas)
{
    // LipsyncInfoNow uses the mix window without testing it, so the test has to be made here.
    if (f_windowMIX)
        DrawText(Canvas, LipsyncInfoNow(this));
}

// Applies a new onion choice: the level is stored, the mix sliders may be moved, the stored side
// is rebuilt and the mix is rendered.
void TForm1::rg_onionClick()
{
    Tf_windowMIX* mix = f_windowMIX;
    if (!mix)
        return;
    // Button indexes start at 0 and levels at 1, so the first button means one layer and index 5
    // means level 6, the custom one.
    model::display().SetOnionLevel(mix->OnionIndex() + 1);
    const bool video = model::options().VideoSource();
    if ((!video || model::live().LiveStreamRunning()) && model::busy().GrabberReady() && model::frames().SequenceFrameCount() > 0 && mix->cb_ahm->isChecked()) {
        // With the difference key both sliders go to 128, the middle of their range up to 255, so
        // that live and stored sides weigh about the same; otherwise the remembered mix value
        // returns.
        const int value = mix->cb_difference->isChecked() ? 128 : model::display().MixValue();
        mix->se->setValue(value);
        mix->tb->setValue(value);
    }
    // Sequence layers need grabbed frames. Modes 1 and 2 take their picture from a background or
    // rotoscope and are built even for an empty sequence.
    if ((model::display().OnionLevel() > 0 && model::frames().SequenceFrameCount() > 0) || model::project().AppMode() == 1 ||
        model::project().AppMode() == 2)
        BuildOnionPicture(fi_shot, model::frames().lb_files(), model::display().OnionLevel(), model::frames().CurrentFrame());
    // While the stream runs without live reference, the next incoming frame is left to bring the
    // change to the screen; in the other cases it is rendered now.
    if (!(model::live().LiveStreamRunning() && model::options().Known() && !model::options().LiveReference()))
        t_Grabber2Timer();
}

void TForm1::cb_safeClick()
{
    if (!f_windowMIX || ShotBuffer.isNull())
        return;
    const int w = ShotBuffer.width(), h = ShotBuffer.height();
    // The frame lies 5 percent inside each edge: at 1920 x 1080 from (96, 54) to (1824, 1026). It
    // is drawn into the pixels, so taking it away means copying the whole live picture over it.
    if (f_windowMIX->cb_safe->isChecked())
        Frame(ShotBuffer, w / 20, h / 20, w - w / 20, h - h / 20, kSilver);
    else
        StretchInto(ShotBuffer, model::live().Image1(), ShotBuffer.rect());
    update();
}

namespace {

// The video split view, one stream after another: each is shown and resumed, given its time, taken and
// paused, and drawn into its tile. A live-view camera's picture comes through the event loop, so its
// wait goes on from there, holding the step; the other waits are plain sleeps.
struct VideoSplit {
    // The stream that was current before the split view; the last tile makes it current again.
    int remembered = 0;
    int count = 0;
    int w = 0, h = 0;
    std::function<void()> then;
    // Lives as long as the shared VideoSplit. The queued call for a camera holds a reference to
    // that, so the step lasts across the return to the event loop.
    model::Busy::Step step;
};

// Declared ahead because the two functions call each other: composing tile i leads to taking it,
// and taking it starts tile i + 1.
void ComposeVideoTile(TForm1* form, int i, const std::shared_ptr<VideoSplit>& split);

void TakeVideoTile(TForm1* form, int i, const std::shared_ptr<VideoSplit>& split)
{
    // The size is read again once the first stream is running, so a capture size changed by
    // selecting it is the one used for all tiles.
    if (i == 0) {
        split->w = model::display().CaptureWidth();
        split->h = model::display().CaptureHeight();
        form->i_import = framebuffers::NewBuffer(QSize(split->w, split->h));
    }
    if (model::live().DslrSource()) {
        if (f_camera && !f_camera->EVFBitmap.isNull())
            model::live().SetImage1(f_camera->EVFBitmap.convertToFormat(QImage::Format_BGR888));
    } else if (f_averager) {
        model::live().DrawImage1([](QImage& picture) { f_averager->AverageFrames(picture, true); });
    }
    model::live().Pause();
    platform::Sleep(300);
    // A missing buffer or picture leaves its tile undrawn, and the remaining streams still get
    // their turn.
    if (!form->i_import.isNull() && !model::live().Image1().isNull())
        StretchInto(form->i_import, model::live().Image1(), SplitTile(split->w, split->h, split->count, i));
    if (i + 1 < split->count) {
        ComposeVideoTile(form, i + 1, split);
        return;
    }
    // Must come before BuildOnionPicture, which returns without doing anything while this flag is
    // set.
    model::display().SetSplitViewComposing(false);
    model::streams().SetCurrentVideoStream(split->remembered);
    // Given as a deep copy, so later drawing into the live picture leaves i_import as it is.
    if (!form->i_import.isNull())
        model::live().SetImage1(form->i_import.copy());
    form->BuildOnionPicture(form->fi_shot, model::frames().lb_files(), model::display().OnionLevel(),
                            model::frames().CurrentFrame());
    form->t_Grabber2Timer();
    // Called last, when the stream number is restored and the finished picture has been rendered.
    if (split->then)
        split->then();
}

void ComposeVideoTile(TForm1* form, int i, const std::shared_ptr<VideoSplit>& split)
{
    model::streams().SetCurrentVideoStream(i);
    // Tile numbers start at 0, so -1 matches none of them and the stream about to be selected
    // cannot pass for the one shown last.
    model::streams().SetLastVideoStream(-1);
    f_windowMIX->SelectLiveSource();
    model::live().Resume();
    if (model::live().DslrSource()) {
        platform::After(500, form, [form, i, split] { TakeVideoTile(form, i, split); });
        return;
    }
    // Blocks this thread. Together with the 300 ms after the pause a tile takes at least 1.3
    // seconds, and four tiles more than 5.
    platform::Sleep(1000);
    TakeVideoTile(form, i, split);
}

}  // namespace

void TForm1::ComposeVideoSplitView(std::function<void()> then)
{
    // With one stream there is nothing to split, but then is still called, so a caller can rely on
    // it to carry on.
    if (model::streams().VideoStreamCount() <= 1 || !f_windowMIX) {
        if (then)
            then();
        return;
    }
    auto split = std::make_shared<VideoSplit>();
    split->remembered = model::streams().CurrentVideoStream();
    // At most four tiles, however many streams there are.
    split->count = std::min(model::streams().VideoStreamCount(), 4);
    split->w = model::display().CaptureWidth();
    split->h = model::display().CaptureHeight();
    split->then = std::move(then);
    // Set until the last tile is taken, which keeps BuildOnionPicture from running in the pauses
    // between the tiles.
    model::display().SetSplitViewComposing(true);
    ComposeVideoTile(this, 0, split);
}

void TForm1::ComposeFolderSplitView()
{
    model::Live& live = model::live();
    if (model::streams().FolderStreamCount() <= 1 || live.Image1().isNull())
        return;
    model::display().SetSplitViewComposing(true);
    // Starts from black so that a folder skipped below leaves a black tile and not part of an
    // earlier picture.
    live.DrawImage1([](QImage& picture) { picture.fill(Qt::black); });
    const int w = live.Image1().width(), h = live.Image1().height();
    const int count = std::min(model::streams().FolderStreamCount(), 4);
    for (int i = 0; i < count; ++i) {
        TWatchFolder* folder = model::captureSetup().WatchFolders(i);
        const QSize preview(model::display().PreviewWidths(i), model::display().PreviewHeights(i));
        if (!folder) {
            // A slot without a folder still gets its tile, so the other tiles keep their places.
            live.DrawImage1([&](QImage& picture) { StretchInto(picture, NoAcquiredImage(preview), SplitTile(w, h, count, i)); });
            continue;
        }
        // A folder being written to is left black until the next composition.
        if (folder->pbsStatus() == pbsTransferring || folder->pbsStatus() == pbsGrabbing)
            continue;
        // A folder without a picture of its own gets the placeholder.
        if (folder->Image32.isNull()) {
            // The placeholder is stored in the folder itself, so the next composition finds a
            // picture there and does not load the file again. If the file is missing or
            // unreadable, the painted grey tile takes its place.
            const QString placeholder = platform::ResourceFile(model::startup().ProgramFolder(), "noimage.jpg");
            if (!QFileInfo::exists(placeholder) || !ImageFileIO::LoadImageFile(folder->Image32, placeholder).ok())
                folder->Image32 = NoAcquiredImage(preview);
        }
        live.DrawImage1([&](QImage& picture) { StretchInto(picture, folder->Image32, SplitTile(w, h, count, i)); });
    }
    // Cleared before the onion build, which would otherwise return at once.
    model::display().SetSplitViewComposing(false);
    BuildOnionPicture(fi_shot, model::frames().lb_files(), model::display().OnionLevel(), model::frames().CurrentFrame());
    t_Grabber2Timer();
}

void TForm1::DiskPlaybackSettings1Click()
{
    const quint8 lapse = model::timeLapse().TimeLapseState();
    // The dialog does not open in time-lapse states 3 and 4.
    if (lapse == 3 || lapse == 4 || !f_dpSets)
        return;
    f_dpSets->exec();
}

void TForm1::ToggleVF1Click()
{
    // Switching between live and folder view needs both a folder source and the live reference;
    // otherwise the command is ignored.
    if (f_windowMIX && model::options().FolderSource() && model::options().LiveReference())
        f_windowMIX->ToggleLiveFolder();
}
