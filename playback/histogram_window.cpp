/*
 * Counts the colours of a picture and draws the counts as a histogram. FeedScopes is the entry for
 * new pictures and shares them between this window and the waveform window. Counting and drawing
 * are separate steps: DrawHistogram fills counts_, and Redraw turns counts_ and the three colour
 * boxes into i_hist, which the view paints.
 */
#include "playback/histogram_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/stored_controls.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "playback/playback_host.h"
#include "playback/waveform_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shows the left part of the histogram picture at its own size.
class HistogramView : public QWidget {
public:
    // Keeps a reference, not a copy: the picture must outlive the view's painting, and changes to
    // it show after the next update().
    HistogramView(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Narrower than the 300-pixel picture, so the columns from 258 on are cut off.
        setFixedSize(258, scopes::kHistogramHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The widget is marked as painting itself opaquely, so the whole area has to be filled
        // here.
        painter.fillRect(rect(), Qt::gray);
        painter.drawImage(QPoint(0, 0), picture_);
    }

private:
    const QImage& picture_;
};

}  // namespace

Tf_histogram::Tf_histogram(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_histogram");
    setWindowTitle("Zoetrix - Histogram");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto check = [this](const char* name, const char* caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        // Checked before the connect below: otherwise this would emit toggled and run Redraw while
        // i_histView is not yet set.
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &Tf_histogram::Redraw);
        return box;
    };
    cb_r = check("cb_r", "R");
    cb_g = check("cb_g", "G");
    cb_b = check("cb_b", "B");
    scopes::DrawEmptyHistogram(i_hist);
    i_histView = new HistogramView(i_hist, this);
    i_histView->setObjectName("i_hist");
    auto* column = new QVBoxLayout(this);
    column->addWidget(i_histView);
    auto* row = new QHBoxLayout;
    row->addWidget(cb_r);
    row->addWidget(cb_g);
    row->addWidget(cb_b);
    column->addLayout(row);

    using Histogram = project_file::ProjectSettings::Histogram;
    stored_controls::Bind<Histogram>(
        this,
        [this](Histogram& h, auto copy) {
            copy(h.cb_r, cb_r);
            copy(h.cb_g, cb_g);
            copy(h.cb_b, cb_b);
        },
        [] { return model::options().histogram(); }, [](const Histogram& h) { model::options().SetHistogram(h); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::Histogram);
}

void Tf_histogram::FeedScopes(const QImage& picture)
{
    const bool histogram = isVisible();
    const bool waveform = windows_.waveForm && windows_.waveForm->isVisible();
    if (histogram)
        DrawHistogram(picture);
    if (waveform)
        windows_.waveForm->SetSource(picture);
}

void Tf_histogram::DrawHistogram(const QImage& bitmap)
{
    scopes::GetHistograms(bitmap, counts_);
    Redraw();
}

void Tf_histogram::Redraw()
{
    scopes::DrawHistogram(i_hist, counts_, cb_r->isChecked(), cb_g->isChecked(), cb_b->isChecked());
    i_histView->update();
}

// Pictures that arrived while the window was hidden were not counted, so the counts are taken
// afresh from the current picture.
void Tf_histogram::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (model::project().ProjectOpen() && playbackHost().Present())
        DrawHistogram(model::live().Image1());
}

void Tf_histogram::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar bypasses the menu, so its check mark is cleared here.
    mainmenu::menu().SetChecked(mainmenu::id::Histogram1, false);
    QWidget::closeEvent(event);
}
