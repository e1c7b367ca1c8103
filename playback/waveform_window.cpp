/*
 * Shows a waveform, an RGB parade or a vectorscope of one sampled picture. SetSource reduces a
 * picture to the rows the scopes need and stores them in source_, which both controls read through
 * a pointer. Each control draws into its own Bitmap in Redraw, and paintEvent merely copies that
 * bitmap to the screen. The radio buttons decide which control is shown and redrawn, and their
 * choice is bound to the project options.
 */
#include "playback/waveform_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/stored_controls.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "playback/playback_host.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Draws unscaled from the top left corner, so the bitmap has to match the control's fixed size.
void PaintBitmap(QWidget* control, const QImage& bitmap)
{
    QPainter painter(control);
    painter.drawImage(QPoint(0, 0), bitmap);
}

}  // namespace

TWaveForm::TWaveForm(QWidget* parent) : QWidget(parent)
{
    // Qt then doesn't clear the background before a paint, which avoids flicker but means the
    // bitmap must cover the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(scopes::kScopeWidth, scopes::kScopeHeight);
}

// The scope is computed here and not in paintEvent, so uncovering the window costs only a copy. A
// null Source is drawn as an empty picture. Changing WFType or the source has no visible effect
// until this is called.
void TWaveForm::Redraw()
{
    scopes::DrawWaveform(Bitmap, Source ? *Source : QImage(), WFType);
    update();
}

// Until a picture is drawn the empty scope shows; it is drawn at the first paint, not when the program starts.
void TWaveForm::paintEvent(QPaintEvent*)
{
    if (Bitmap.isNull())
        scopes::DrawWaveform(Bitmap, QImage(), WFType);
    PaintBitmap(this, Bitmap);
}

TVectorsope::TVectorsope(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(scopes::kScopeWidth, scopes::kScopeHeight);
}

// Works as the waveform's Redraw does, with Gain as the drawing parameter.
void TVectorsope::Redraw()
{
    scopes::DrawVectorscope(Bitmap, Source ? *Source : QImage(), Gain);
    update();
}

void TVectorsope::paintEvent(QPaintEvent*)
{
    if (Bitmap.isNull())
        scopes::DrawVectorscope(Bitmap, QImage(), Gain);
    PaintBitmap(this, Bitmap);
}

Tf_waveForm::Tf_waveForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_waveForm");
    setWindowTitle("Zoetrix - WaveForm Monitor");
    setAttribute(Qt::WA_QuitOnClose, false);

    WaveForm1 = new TWaveForm(this);
    WaveForm1->setObjectName("WaveForm1");
    Vectorscope1 = new TVectorsope(this);
    Vectorscope1->setObjectName("Vectorscope1");
    Vectorscope1->hide();
    // Both controls point at the member itself, so SetSource can replace its contents without
    // telling them. They are children of this window and share its lifetime.
    WaveForm1->Source = Vectorscope1->Source = &source_;

    auto radio = [this](const char* name, const char* caption) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(name);
        // A change of choice toggles two buttons, one off and one on; reacting only to the one
        // going on draws the scope once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rb_ywClick();
        });
        return button;
    };
    rb_yw = radio("rb_yw", "Y Waveform");
    rb_rgb = radio("rb_rgb", "RGB Parade");
    rb_vs = radio("rb_vs", "Vectorscope");
    {
        // The starting choice is what the controls already show; its scope is drawn at the first paint.
        const QSignalBlocker quiet(rb_yw);
        rb_yw->setChecked(true);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(WaveForm1);
    column->addWidget(Vectorscope1);
    auto* row = new QHBoxLayout;
    row->addWidget(rb_yw);
    row->addWidget(rb_rgb);
    row->addWidget(rb_vs);
    column->addLayout(row);

    // The display's buttons by the kinds' numbers.
    auto* kinds = new QButtonGroup(this);
    using Kind = project_file::WaveformKind;
    kinds->addButton(rb_yw, int(Kind::Luminance));
    kinds->addButton(rb_rgb, int(Kind::RgbParade));
    kinds->addButton(rb_vs, int(Kind::Vectorscope));
    using WaveForm = project_file::ProjectSettings::WaveForm;
    stored_controls::Bind<WaveForm>(
        this,
        [kinds](WaveForm& w, auto copy) {
            // The button group works with integer ids, so the kind passes through a qint32 and is
            // written back after the copy, in case the copy changed it.
            qint32 kind = qint32(w.kind);
            copy(kind, kinds);
            w.kind = Kind(kind);
        },
        [] { return model::options().waveForm(); }, [](const WaveForm& w) { model::options().SetWaveForm(w); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::WaveForm);
}

// Only the chosen scope is redrawn. The other keeps an older bitmap, which rb_ywClick refreshes
// when it is chosen.
void Tf_waveForm::SetSource(const QImage& picture)
{
    scopes::SampleScopeRows(picture, source_);
    RedrawVisible();
}

// WFType must be set before the redraw, which reads it. The vectorscope choice leaves it at
// luminance, unused while that control is hidden.
void Tf_waveForm::rb_ywClick()
{
    const bool vectorscope = rb_vs->isChecked();
    WaveForm1->WFType = rb_rgb->isChecked() ? scopes::TVtype::vtRGB : scopes::TVtype::vtLum;
    WaveForm1->setVisible(!vectorscope);
    Vectorscope1->setVisible(vectorscope);
    RedrawVisible();
}

// Goes by the radio button, not by widget visibility, so it also draws while the window is hidden.
void Tf_waveForm::RedrawVisible()
{
    if (rb_vs->isChecked())
        Vectorscope1->Redraw();
    else
        WaveForm1->Redraw();
}

// Fetches the current live picture on showing, so the scope does not wait for the next SetSource.
// Without an open project or a present playback host the earlier drawing stays.
void Tf_waveForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (model::project().ProjectOpen() && playbackHost().Present())
        SetSource(model::live().Image1());
}

// Keeps the menu's tick in step with the window when it is closed.
void Tf_waveForm::closeEvent(QCloseEvent* event)
{
    mainmenu::menu().SetChecked(mainmenu::id::WaveForm1, false);
    QWidget::closeEvent(event);
}
