#pragma once

#include "project/progress_estimate.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class TFlatProgressBar;

// The one progress window of long operations: what is being done, a bar, the remaining time,
// and the user's way to interrupt (Escape or a click clears the X-Sequencer's stop flag).
class Tf_openPrj : public QWidget {
    Q_OBJECT
public:
    explicit Tf_openPrj(QWidget* parent = nullptr);

    void FormShow();
    void pb_openProgress(int p);
    void FormKeyDown(int Key);  // Key: the key code, 27 for Escape
    void FormMouseDown();
    void Panel1Click();
    bool FormCloseQuery();
    void FormClose();

    QFrame* Panel1;
    QFrame* Panel3;
    QLabel* l_barinfo;
    QLabel* l_info;
    TFlatProgressBar* pb_open;
    QFrame* Panel2;
    QLabel* l_time;

    ProgressEstimate Estimate;
    // The current date and time in days; tests put their own clock here.
    std::function<double()> Now;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
