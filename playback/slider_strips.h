#pragma once

#include "playback/mix_controls.h"

#include <QWidget>

class QSlider;

// The range and selection strips over a play slider's track; the slider keeps every mouse event.
class TSliderStrips : public QWidget {
    Q_OBJECT
public:
    explicit TSliderStrips(QSlider* slider);

    void SetRange(std::vector<mixcontrols::Segment> range);
    void SetBookmarks(std::vector<mixcontrols::Segment> bookmarks);
    const std::vector<mixcontrols::Segment>& Range() const { return range_; }
    const std::vector<mixcontrols::Segment>& Bookmarks() const { return bookmarks_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<mixcontrols::Segment> range_, bookmarks_;
};
