#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QAction;

// The big timecode window: the frame number and timecode in large type.
class Tf_bigTC : public QWidget {
    Q_OBJECT
public:
    explicit Tf_bigTC(QWidget* parent = nullptr);

    QLabel* l_bFr;  // the frame label
    QLabel* l_bTC;  // the timecode label
    QAction* Both1;
    QAction* Frames1;
    QAction* TimeCode1;

    void Both1Click();
    void Frames1Click();
    void TimeCode1Click();
    // Lays the window out for its size.
    void FormResize();
    // The mix window's labels, on a red ground while disk space is low.
    void ShowLabels(const QString& frame, const QString& timecode, bool lowDisk);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The labels and the menu show BigTCVisOption: 1 the frame label alone, 2 the timecode alone, any
    // other both.
    void ApplyVisOption();
    QMenu* menu_;
};

// The font heights of the two labels for a client height and option: 0 both, else one label alone.
struct BigTCHeights {
    int frame;
    int timecode;
};
BigTCHeights BigTCFontHeights(int clientHeight, int option);

extern Tf_bigTC* f_bigTC;  // the program's one Tf_bigTC, made by app/
