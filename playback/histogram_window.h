#pragma once

#include "playback/playback_windows.h"
#include "playback/scopes.h"

#include <QImage>
#include <QWidget>

class QCheckBox;

// The histogram window: luminance and colour histograms of the current picture.
class Tf_histogram : public QWidget {
    Q_OBJECT
public:
    explicit Tf_histogram(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    // The colour curves drawn over the luminance histogram; the project file keeps them.
    QCheckBox* cb_r;
    QCheckBox* cb_g;
    QCheckBox* cb_b;
    QImage i_hist;  // the histogram picture, 300 x 117, 24 bit
    QWidget* i_histView;

    // A new picture for the visible scopes: the histogram counts it, the scopes window samples it;
    // nothing is read while neither window is shown.
    void FeedScopes(const QImage& picture);
    void DrawHistogram(const QImage& bitmap);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Redraws the last counts, so a colour box takes effect without a new picture.
    void Redraw();
    scopes::Histograms counts_;
    PlaybackWindows windows_;
};
