/*
 * Edits one marker or lays out a grid of them, depending on MarkerPrefsGridMode, with the same
 * fields serving both. Showing the dialog loads the fields, and from then on each change goes
 * through FieldsChanged, which redraws the preview. In edit mode that path also writes the marker
 * into the project's list at once, so OK only hands the result back to the caller while Cancel has
 * to restore the copy taken on showing. In grid mode the project stays untouched until OK. The
 * mode and EditedMarker must therefore be set before the dialog is shown.
 */
#include "timeline/marker_properties_window.h"

#include "core/colorref.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "model/display.h"
#include "model/live.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "timeline/markers.h"
#include "timeline/timeline_host.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The range goes in before the value: a new spin box stops at 99, so a start value of 300 would
// otherwise be cut down.
QSpinBox* Spin(const char* name, int low, int high, int value)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

}  // namespace

Tf_MarkerPrefs::Tf_MarkerPrefs(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_MarkerPrefs");
    setWindowTitle("Marker Properties");
    setAttribute(Qt::WA_QuitOnClose, false);

    e_mName = new QLineEdit;
    e_mName->setObjectName("e_mName");
    e_mName->setMaxLength(30);
    rse_size = Spin("rse_size", 1, 4000, 10);
    col_marker = new QComboBox;
    col_marker->setObjectName("col_marker");
    // Plain red-green-blue values without alpha; QColor treats them as opaque. The item data holds
    // the converted colour number instead, the form in which TMarker.Color is stored and looked
    // up.
    const struct {
        const char* name;
        QRgb rgb;
    } colors[] = {{"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
                  {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
                  {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
                  {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF}};
    for (const auto& c : colors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(c.rgb));
        col_marker->addItem(swatch, c.name, ColorRefFromColor(QColor(c.rgb)));
    }
    SelectColor(ColorRefFromColor(Qt::yellow));
    rse_mx = Spin("rse_mx", 0, 800, 300);
    rse_my = Spin("rse_my", 0, 800, 300);
    rse_mx->setValue(model::display().CaptureWidth() / 2);
    rse_my->setValue(model::display().CaptureHeight() / 2);
    // The cross drawing writes only BGR888 or 32-bit pixels; another 24-bit format would leave the
    // preview black.
    fi_markerEXP = QImage(120, 90, QImage::Format_BGR888);
    fi_markerEXP.fill(Qt::black);
    fi_markerEXPView = new QLabel;
    fi_markerEXPView->setObjectName("fi_markerEXP");
    fi_markerEXPView->setFixedSize(fi_markerEXP.size());
    fi_markerEXPView->setPixmap(QPixmap::fromImage(fi_markerEXP));
    e_mName->installEventFilter(this);
    b_ok = new QPushButton("&OK");
    b_ok->setObjectName("b_ok");
    b_cancel = new QPushButton("&Cancel");
    b_cancel->setObjectName("b_cancel");
    connect(b_ok, &QPushButton::clicked, this, &Tf_MarkerPrefs::b_okClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_MarkerPrefs::reject);
    for (QSpinBox* spin : {rse_size, rse_mx, rse_my})
        connect(spin, &QSpinBox::valueChanged, this, &Tf_MarkerPrefs::FieldsChanged);
    connect(col_marker, &QComboBox::currentIndexChanged, this, &Tf_MarkerPrefs::FieldsChanged);

    auto* form = new QFormLayout;
    form->addRow(new QLabel("Please specify properties for the Marker"));
    form->addRow("Name:", e_mName);
    form->addRow("Size:", rse_size);
    form->addRow("Color:", col_marker);
    form->addRow("X Pos:", rse_mx);
    form->addRow("Y Pos:", rse_my);
    form->addRow(fi_markerEXPView);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    form->addRow(buttons);
    setLayout(form);
}

// A colour outside the list is appended once as "Custom"; asking for it again finds that entry by
// its data. Such entries stay for the life of the dialog.
void Tf_MarkerPrefs::SelectColor(quint32 color)
{
    int index = col_marker->findData(color);
    if (index < 0) {
        QPixmap swatch(12, 12);
        swatch.fill(ColorFromColorRef(color));
        col_marker->addItem(swatch, "Custom", color);
        index = col_marker->count() - 1;
    }
    col_marker->setCurrentIndex(index);
}

void Tf_MarkerPrefs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Setting ranges and values fires the change signals. Without this flag, edit mode would write
    // half-filled markers over the one in the list; the single FieldsChanged call at the end does
    // the work once.
    filling_ = true;
    if (MarkerPrefsGridMode) {
        // The two fields are the grid's steps here.
        rse_mx->setRange(10, qMax(10, model::display().CaptureWidth()));
        rse_my->setRange(10, qMax(10, model::display().CaptureHeight()));
        e_mName->setText("Grid");
        rse_mx->setValue(30);
        rse_my->setValue(30);
        rse_size->setValue(5);
        SelectColor(12632256);
    } else {
        // A place outside the picture would never be drawn.
        rse_mx->setRange(0, qMax(0, model::display().CaptureWidth() - 1));
        rse_my->setRange(0, qMax(0, model::display().CaptureHeight() - 1));
        // Taken before the fields are filled, because a field clamps a place outside its range and
        // FieldsChanged then stores the clamped one.
        kept_ = EditedMarker;
        rse_mx->setValue(EditedMarker.X);
        rse_my->setValue(EditedMarker.Y);
        rse_size->setValue(EditedMarker.Size + 1);
        e_mName->setText(EditedMarker.Name);
        SelectColor(EditedMarker.Color);
    }
    filling_ = false;
    FieldsChanged();
}

// Index is not filled in, so FieldsChanged adds it before storing. In grid mode X and Y carry the
// steps, not a place.
TMarker Tf_MarkerPrefs::FieldMarker() const
{
    TMarker m;
    m.Name = e_mName->text();
    m.Color = col_marker->currentData().toUInt();
    // Edit mode undoes the 1 added on showing: a stored 9 appears as 10 and returns as 9. Grid
    // mode uses the number as it stands.
    m.Size = MarkerPrefsGridMode ? rse_size->value() : rse_size->value() - 1;
    m.X = rse_mx->value();
    m.Y = rse_my->value();
    m.Visible = true;
    m.Deleted = false;
    return m;
}

// Runs the grabber's timer handler directly to redraw, except while the live stream is running
// with its source on.
void Tf_MarkerPrefs::RenderMainPicture()
{
    if (timelineHost().Present() && (!model::live().LiveStreamRunning() || !model::live().LiveSourceOn()))
        timelineHost().t_Grabber2Timer();
}

void Tf_MarkerPrefs::ShowPreview() { fi_markerEXPView->setPixmap(QPixmap::fromImage(fi_markerEXP)); }

void Tf_MarkerPrefs::FieldsChanged()
{
    if (filling_ || !isVisible())
        return;
    fi_markerEXP.fill(Qt::black);
    TMarker m = FieldMarker();
    // The steps count in preview pixels, unscaled: 30 by 30 on the 120 by 90 preview gives 4
    // columns of 3 crosses.
    if (MarkerPrefsGridMode) {
        for (const marker_plans::GridPoint& p :
             marker_plans::GridPoints(fi_markerEXP.width(), fi_markerEXP.height(), m.X, m.Y)) {
            m.X = p.x;
            m.Y = p.y;
            Tmarkers::DrawCross(fi_markerEXP, m);
        }
    } else {
        // Put replaces the whole record, so the index must be carried over; an index outside the
        // list changes nothing.
        m.Index = EditedMarker.Index;
        if (model::sequences().Markers())
            model::sequences().Markers()->Put(EditedMarker.Index, m);
        // The real place could lie far outside the small preview, so a copy is drawn at its
        // middle, 60 by 45, while the list keeps the true position.
        TMarker centred = m;
        centred.X = fi_markerEXP.width() / 2;
        centred.Y = fi_markerEXP.height() / 2;
        Tmarkers::DrawCross(fi_markerEXP, centred);
    }
    ShowPreview();
    RenderMainPicture();
}

bool Tf_MarkerPrefs::eventFilter(QObject* watched, QEvent* event)
{
    // Typed letters belong to the name, not to the main menu's keys.
    if (watched == e_mName && timelineHost().Present()) {
        if (event->type() == QEvent::FocusIn)
            timelineHost().DetachMenuShortcuts();
        else if (event->type() == QEvent::FocusOut)
            timelineHost().ApplyMenuShortcuts();
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_MarkerPrefs::b_okClick()
{
    if (!MarkerPrefsGridMode) {
        // The caller compares name, colour, size and place with what it passed in.
        EditedMarker = FieldMarker();
        EditedMarker.Visible = false;
        accept();
        return;
    }
    const TMarker grid = FieldMarker();
    int made = 0, leftOut = 0;
    const QList<marker_plans::GridPoint> points = marker_plans::GridPoints(model::display().CaptureWidth(), model::display().CaptureHeight(), grid.X, grid.Y);
    // A refused point is counted and the loop goes on, so made and leftOut together equal the
    // number of grid points.
    for (qsizetype i = 0; i < points.size(); ++i) {
        TMarker m = grid;
        m.X = points[i].x;
        m.Y = points[i].y;
        if (!model::sequences().Markers() || model::sequences().Markers()->Count >= Tmarkers::kCapacity || !timelineHost().AddMarker(m)) {
            ++leftOut;
            continue;
        }
        model::sequences().SetMarkerCount(model::sequences().MarkerCount() + 1);
        ++made;
        // Points come column by column, so a new x marks the end of a column, and drawing happens
        // per column rather than per marker. The end test comes first to keep i + 1 inside the
        // list.
        const bool columnDone = i + 1 == points.size() || points[i + 1].x != points[i].x;
        if (columnDone && mainmenu::menu().Checked(mainmenu::id::ShowMarkers1))
            timelineHost().DrawMarkersOnMix();
    }
    if (made > 0)
        timelineHost().StoreMarkers();
    accept();
    if (leftOut > 0)
        myDialogs::MessageDlg(QStringLiteral("%1 grid markers were made and %2 left out: a project holds at most %3 "
                                             "markers.")
                                  .arg(made)
                                  .arg(leftOut)
                                  .arg(Tmarkers::kCapacity),
                              myDialogs::mtWarning, myDialogs::mbOKOnly, 0);
}

// FieldsChanged has already overwritten the list's marker, hence the write-back and redraw; a grid
// has made nothing yet.
void Tf_MarkerPrefs::reject()
{
    if (!MarkerPrefsGridMode) {
        EditedMarker.X = -1;
        if (model::sequences().Markers())
            model::sequences().Markers()->Put(kept_.Index, kept_);
        RenderMainPicture();
    }
    QDialog::reject();
}
