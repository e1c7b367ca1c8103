/*
 * Shows an enlarged part of the picture under the mouse or at a locked point, with the colour
 * found there. A fetched still goes through two stages: i_stemp holds it as it arrived, and
 * PrepareStill turns it into fi_still with the menu's flip and rotation. ZoomAt then draws from
 * fi_still or from the mix window's picture, depending on ZoomUsesStillPicture and the EVF box.
 * b_getprevClick does the fetching and finishes with a new zoom, so the window size and the source
 * flag should be settled before it runs or be followed by another zoom.
 */
#include "playback/magnifier_window.h"

#include "capture/watch_folder.h"
#include "core/image_file_io.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/big_timecode_window.h"
#include "playback/mix_window.h"
#include "playback/mouse_tools.h"
#include "playback/picture_view.h"
#include "playback/playback_host.h"
#include "playback/transport_panel_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

bool Checked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

// True when the mix slider stands at its maximum; false without a mix window.
bool FullLive(const Tf_windowMIX* mix) { return mix && mix->tb->value() == mix->tb->maximum(); }

}  // namespace

Tf_zoom::Tf_zoom(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_zoom");
    setWindowTitle("Zoom");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(251, 150);

    fi_zoomView = new TPictureView(fi_zoom, this);
    fi_zoomView->setObjectName("fi_zoom");
    fi_zoomView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rse_zoomf = new QSpinBox(this);
    rse_zoomf->setObjectName("rse_zoomf");
    rse_zoomf->setRange(mousetools::kMinZoomFactor, mousetools::kMaxZoomFactor);
    rse_zoomf->setValue(2);
    rse_zoomf->setToolTip("Zoom Factor");
    // Lets eventFilter see when the box gains and loses the keyboard focus.
    rse_zoomf->installEventFilter(this);
    l_zRGB = new QLabel("R: 255  G: 255  B: 255", this);
    l_zRGB->setObjectName("l_zRGB");
    p_zRGB = new QLabel(this);
    p_zRGB->setObjectName("p_zRGB");
    p_zRGB->setFixedSize(20, 16);
    p_zRGB->setAutoFillBackground(true);
    cb_EVF100 = new QCheckBox("EVF 100% ", this);
    cb_EVF100->setObjectName("cb_EVF100");
    cb_EVF100->setToolTip("Show Full Live View  Image");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Zoom X:", this));
    row->addWidget(rse_zoomf);
    row->addWidget(p_zRGB);
    row->addWidget(l_zRGB);
    row->addStretch();
    row->addWidget(cb_EVF100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(fi_zoomView, 1);
    layout->addLayout(row);
    connect(rse_zoomf, &QSpinBox::valueChanged, this, &Tf_zoom::rse_zoomfChange);
    connect(cb_EVF100, &QCheckBox::clicked, this, &Tf_zoom::cb_EVF100Click);

    // FormCreate: bitmaps of the view's size, unlocked.
    fi_zoom = QImage(fi_zoomView->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    fi_zoom.fill(Qt::black);
    fi_still = QImage(fi_zoom.size(), QImage::Format_BGR888);
    fi_still.fill(Qt::black);
    ZoomLocked = false;
    // -1 matches no frame of the 1-based list, so the first fetch is not skipped as already
    // loaded.
    model::display().SetZoomLastFrame(-1);

    // The factor is a program setting: the spin shows the stored factor as it can take it, and stores what
    // it shows.
    const auto store = [this] {
        // The whole settings record is copied, changed in one field and put back, so the other
        // program settings survive.
        program_settings::ProgramSettings program = model::options().Program();
        program.rse_zoomf = rse_zoomf->value();
        model::options().SetProgram(program);
    };
    connect(rse_zoomf, &QSpinBox::valueChanged, this, store);
    connect(&model::options(), &model::Options::changed, this, [this, store](model::OptionKeys keys) {
        if (!(keys & model::OptionKey::Program))
            return;
        SetFactor(model::options().Program().rse_zoomf);
        // Needed besides the signal: if the stored factor is above the maximum and the box already
        // shows the maximum, setValue emits nothing, and this call writes the clamped value back.
        store();
    });
    SetFactor(model::options().Program().rse_zoomf);
    store();
}

void Tf_zoom::SetFactor(double factor) { rse_zoomf->setValue(mousetools::ClampZoomFactor(factor)); }

// Zooms around a point given in the coordinates of the mix window's view. It first finds the size
// of the source picture, then plans the cut-out, and then picks the picture to draw from. Without
// an open project or a mix window nothing changes.
void Tf_zoom::ZoomAt(int x, int y)
{
    if (!model::project().ProjectOpen() || model::session().Closing() || !windows_.mix)
        return;
    Tf_windowMIX* mix = windows_.mix;
    const bool evfFull = model::live().DslrSource() && FullLive(windows_.mix) && cb_EVF100->isChecked();
    // The default for video sources; still sources replace it with the size of the prepared still.
    QSize source(model::display().CaptureWidth(), model::display().CaptureHeight());
    if (model::options().TwainSource()) {
        source = fi_still.size();
    } else if (model::options().FolderSource()) {
        source = fi_still.size();
        // With a live reference running, the size comes from the current video stream instead. Its
        // number is clamped to 0..3 before it is used as an index.
        if (model::options().LiveReference() && model::live().LiveSourceOn()) {
            const size_t stream = size_t(std::clamp(model::streams().CurrentVideoStream(), 0, 3));
            source = QSize(model::streams().VideoStreamWidths(stream), model::streams().VideoStreamHeights(stream));
        }
    }
    // The live view's own frame is zoomed in its own pixels, whatever the source type: the capture size
    // belongs to the monitor picture.
    if (evfFull && !model::display().ZoomUsesStillPicture()) {
        // TakeEvfFrame stores the raw frame alone, so fi_still has to be rebuilt here before its
        // size is read.
        PrepareStill();
        source = fi_still.size();
    }
    const auto plan = mousetools::PlanZoom(x, y, mix->fi_showView->size(), source, fi_zoom.size(), rse_zoomf->value());
    // Without a plan the earlier zoom, caption and colour stay as they were.
    if (!plan)
        return;
    mousetools::ZoomSource kind = mousetools::ZoomSource::Video;
    const QImage* picture = &mix->fi_show;
    // The still flag goes before the EVF box; with neither, the picture shown in the mix window is
    // enlarged.
    if (model::display().ZoomUsesStillPicture()) {
        picture = &fi_still;
        kind = FullLive(windows_.mix) ? mousetools::ZoomSource::Preview : mousetools::ZoomSource::Stored;
    } else if (evfFull) {
        picture = &fi_still;
    }
    // Draws into fi_zoom and returns the colour that fills both the text and the swatch below.
    const QRgb colour = mousetools::ZoomInto(fi_zoom, *picture, *plan);
    setWindowTitle(mousetools::ZoomCaption(*plan, kind, model::frames().CurrentFrame(), ZoomLocked));
    l_zRGB->setText(mousetools::ZoomColourText(colour));
    QPalette palette = p_zRGB->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    p_zRGB->setPalette(palette);
    fi_zoomView->update();
}

// Marks a fetch that may take a moment. The caption lasts until the next ZoomAt sets its own; the
// frame displays are touched only while a sequence is active.
void Tf_zoom::ShowFetching()
{
    setWindowTitle("Zoom...");
    if (playbackHost().ActiveSequenceIndex() < 0)
        return;
    if (windows_.mix)
        windows_.mix->l_currSeqFrame->setText("Zoom...");
    if (windows_.simplePanel)
        windows_.simplePanel->l_currSeqFrame->setText("Zoom...");
    if (windows_.bigTC)
        windows_.bigTC->l_bFr->setText("ZOOM");
}

// Fetches the still to zoom into. Folder and TWAIN sources take a preview at the live end of the
// slider and the stored file of the current frame elsewhere; other sources ask for a preview on
// each call. If no preview comes back, the previous still remains.
void Tf_zoom::b_getprevClick()
{
    if (!isVisible() || !model::project().ProjectOpen() || model::session().Closing())
        return;
    if (model::options().FolderSource() || model::options().TwainSource()) {
        if (FullLive(windows_.mix)) {
            ShowFetching();
            if (const std::optional<QImage> still = playbackHost().StillPreview())
                i_stemp = *still;
            // i_stemp no longer holds a stored file, so the path comparison below must not take it
            // for one.
            LastStillFile.clear();
        } else if (model::display().ZoomLastFrame() != model::frames().CurrentFrame()) {
            if (model::frames().FrameListCount() == 0 || !playbackHost().Present() || model::frames().lb_files().isEmpty()) {
                // With no frame to load, a single black pixel stands for the still, which keeps
                // PrepareStill working on a valid picture.
                i_stemp = QImage(1, 1, QImage::Format_BGR888);
                i_stemp.fill(Qt::black);
            } else {
                // The clamp is written back to the model: frame 7 of 5 files becomes 5. Frames
                // count from 1 and the file list from 0, hence the -1 below.
                model::frames().SetCurrentFrame(std::clamp<qint32>(model::frames().CurrentFrame(), 1, qint32(model::frames().lb_files().size())));
                const QString file = model::folders().StillFolders()[size_t(std::clamp(model::streams().CurrentFolderStream(), 0, 3))] +
                                     model::frames().lb_files()[model::frames().CurrentFrame() - 1];
                model::display().SetZoomLastFrame(model::frames().CurrentFrame());
                // Neighbouring frames can hold the same file; it is then not read again.
                if (file != LastStillFile) {
                    ShowFetching();
                    QImage loaded;
                    // A frame that cannot be read leaves the last still in place.
                    if (ImageFileIO::LoadImageFile(loaded, file).ok())
                        i_stemp = loaded;
                    // Set after a failed read too, so the same file is not tried again at the next
                    // call.
                    LastStillFile = file;
                }
            }
        } else {
            // The frame is already loaded, so the redraw at the end is skipped as well.
            return;
        }
    } else {
        // Logged once: the live source refetches at every frame.
        if (!twainLogged_ && playbackHost().Present()) {
            playbackHost().WriteLog("zoom: get twain");
            twainLogged_ = true;
        }
        ShowFetching();
        if (const std::optional<QImage> still = playbackHost().StillPreview())
            i_stemp = *still;
    }
    // Must run before the closing rse_zoomfChange, which zooms into fi_still.
    PrepareStill();
    if (windows_.mix) {
        windows_.mix->UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
        windows_.mix->fi_showView->update();
    }
    rse_zoomfChange();
}

// Builds fi_still from i_stemp and leaves i_stemp alone, so repeated calls, as from ZoomAt, do not
// flip the picture back and forth.
void Tf_zoom::PrepareStill()
{
    if (i_stemp.isNull() || i_stemp.width() < 1 || i_stemp.height() < 1)
        return;
    const bool rotate = Checked(mainmenu::id::Rotate1801);
    const bool flip = Checked(mainmenu::id::FlipHorizontal1);
    const QImage plain = i_stemp.convertToFormat(QImage::Format_BGR888);
    // Turning by 180 degrees equals mirroring both axes. Together with a horizontal flip the two x
    // mirrors cancel out, which leaves the y mirror alone.
    const bool mirrorX = flip != rotate;
    const bool mirrorY = rotate;
    fi_still = mirrorX || mirrorY ? plain.mirrored(mirrorX, mirrorY) : plain;
}

// Keeps fi_zoom at the size of the view, 1 x 1 at least. A new picture is black until the next
// zoom; a hidden window skips this, so showEvent calls it again.
void Tf_zoom::FormResize()
{
    if (!isVisible() || !model::project().ProjectOpen() || model::session().Closing())
        return;
    const QSize size = fi_zoomView->size().expandedTo(QSize(1, 1));
    if (fi_zoom.size() != size) {
        fi_zoom = QImage(size, QImage::Format_RGB32);
        fi_zoom.fill(Qt::black);
    }
}

void Tf_zoom::rse_zoomfChange()
{
    const int factor = mousetools::ClampZoomFactor(rse_zoomf->value());
    if (factor != rse_zoomf->value()) {
        // Setting the value runs this handler again through the signal, and that run does the
        // zoom; returning here avoids a second one.
        rse_zoomf->setValue(factor);
        return;
    }
    ZoomAgain();
}

// Repeats the last zoom. A locked point goes before the mouse, whose position counts only when
// both coordinates are above 0.
void Tf_zoom::ZoomAgain()
{
    if (!windows_.mix)
        return;
    const QPoint last = windows_.mix->ZoomLastMouse;
    if (ZoomLocked)
        ZoomAt(model::display().ZoomPointX(), model::display().ZoomPointY());
    else if (last.x() > 0 && last.y() > 0)
        ZoomAt(last.x(), last.y());
}

void Tf_zoom::FollowShownFrame()
{
    if (!isVisible())
        return;
    const TWatchFolder* folder =
        model::captureSetup().WatchFolders(std::clamp(model::streams().CurrentFolderStream(), 0, 3));
    // No still is fetched while the watch folder is grabbing.
    if (folder && folder->pbsStatus() == pbsGrabbing)
        return;
    if (model::options().VideoSource() || model::live().LiveSourceOn()) {
        model::display().SetZoomUsesStillPicture(false);
    } else {
        // Set before the fetch, because b_getprevClick ends in ZoomAt, which reads this flag.
        model::display().SetZoomUsesStillPicture(true);
        b_getprevClick();
    }
    // The video branch has not zoomed yet, and b_getprevClick returns early for an unchanged
    // frame, so a locked point is drawn here.
    if (ZoomLocked)
        ZoomAt(model::display().ZoomPointX(), model::display().ZoomPointY());
}

void Tf_zoom::cb_EVF100Click()
{
    // The EVF zoom works only at the live end, so checking the box moves the slider there;
    // unchecking leaves it in place.
    if (cb_EVF100->isChecked() && windows_.mix)
        windows_.mix->tb->setValue(windows_.mix->tb->maximum());
}

// Just keeps the frame; ZoomAt prepares and draws it.
void Tf_zoom::TakeEvfFrame(const QImage& frame)
{
    if (isVisible() && cb_EVF100->isChecked() && FullLive(windows_.mix))
        i_stemp = frame;
}

void Tf_zoom::TakeNewStill()
{
    if (!isVisible() || !FullLive(windows_.mix))
        return;
    // Forgets the loaded frame before the fetch. The fetch may still zoom with the old source
    // flag, so ZoomAgain repeats it once the flag is set.
    model::display().SetZoomLastFrame(-1);
    b_getprevClick();
    model::display().SetZoomUsesStillPicture(true);
    ZoomAgain();
}

void Tf_zoom::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!model::project().ProjectOpen())
        return;
    // Clearing the path lets a stored file be read afresh after the window was closed.
    LastStillFile.clear();
    // Comes before the fetch, which already draws into fi_zoom.
    FormResize();
    b_getprevClick();
    model::display().SetZoomUsesStillPicture(!model::live().LiveSourceOn());
    if (ZoomLocked)
        ZoomAt(model::display().ZoomPointX(), model::display().ZoomPointY());
    raise();
}

void Tf_zoom::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void Tf_zoom::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    mainmenu::menu().SetChecked(mainmenu::id::Zoom1, false);
}

// Losing activation restores the menu shortcuts too, as long as a project is open.
void Tf_zoom::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && model::project().ProjectOpen())
        playbackHost().ApplyMenuShortcuts();
}

// While the factor box has the focus the menu shortcuts are detached, so that keys typed there do
// not run menu commands. The event itself is passed on to the base class.
bool Tf_zoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rse_zoomf) {
        if (event->type() == QEvent::FocusIn)
            playbackHost().DetachMenuShortcuts();
        else if (event->type() == QEvent::FocusOut)
            playbackHost().ApplyMenuShortcuts();
    }
    return QWidget::eventFilter(watched, event);
}
