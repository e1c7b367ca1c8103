#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

class QCheckBox;
class TListView;

// The DSLR remote window: camera connection, shutter and the multi-exposure series.
class Tf_camRemote : public QWidget {
    Q_OBJECT
public:
    explicit Tf_camRemote(QWidget* parent = nullptr);

    // Service checks: the camera's live-view zoom and its depth-of-field preview, both off.
    QCheckBox* cb_showzoom = nullptr;
    QCheckBox* cb_showDOF = nullptr;

    // The camera's zoom rectangle in its live-view coordinates (Canon: right and bottom 0) and the size of
    // that coordinate system.
    struct TRect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    TRect EVFZoomRect;
    QSize EVFCoordSize{1, 1};

    // Ends a running multi-exposure series, with Ask after the user's confirmation;
    // false when the user declines.
    bool EndMultiExposure(bool Ask);
    // Switches the camera's live view off.
    void StopEVF();
    // Switches the camera's live view on.
    void StartEVF();
    // Connects the listed camera with this index.
    void SelectCamera(int index);
    // Reads the connected camera's shooting settings again.
    void RefreshCameraProperties();
    // Marks an automatic white balance.
    void HighlightAutoWB();
    // Releases the shutter.
    void SpeedButton2Click();
    // Live-view frames stop and start being fetched.
    void PauseEVF();
    void ResumeEVF();
    // Reconnects the camera.
    void b_resetClick();
    // Lists the project's test shots.
    void LoadTestShots();
    // Writes the list beside the test shots.
    void SaveTestShots();
    // Keeps folder source n's picture as a test shot: moved into the project's "@TestShots" with its
    // thumbnail, and listed with the settings it was shot with.
    void AddTestShot(int n);
    // Draws the thumbnails beside the list.
    void DrawTestShotStrip();

    TListView* kvo_ts;
    QImage i32_thumb;  // the selected or newest shot's thumbnail, 180 x 120
};

namespace kvo_remote {
// DslrSource := the current video stream's device is the camera's live view.
void UpdateEVFSourceFlag();
}  // namespace kvo_remote
