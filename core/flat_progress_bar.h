#pragma once

#include "core/progress_geometry.h"

#include <QColor>
#include <QWidget>

#include <functional>

using TProgressNotify = std::function<void(int position)>;

// The program's flat, borderless progress bar: a one-pixel frame and a filled part
// (smooth, or blocks of 8 pixels) that reports every change of its position.
class TFlatProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TFlatProgressBar(QWidget* parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    int Step() const { return FStep; }
    TProgressBarOrientation Orientation() const { return FOrientation; }
    bool Smooth() const { return FSmooth; }
    QColor ColorElement() const { return FColorElement; }
    QColor ColorBorder() const { return FColorBorder; }
    bool UseAdvColors() const { return FUseAdvColors; }
    int AdvColorBorder() const { return FAdvColorBorder; }
    // The unfilled part; the parent's colour until set.
    QColor Color() const { return FColor; }

    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    void SetStep(int value);
    void SetOrientation(TProgressBarOrientation value);
    void SetSmooth(bool value);
    void SetColorElement(const QColor& value);
    void SetColorBorder(const QColor& value);
    void SetUseAdvColors(bool value);
    void SetAdvColorBorder(int value);
    void SetColor(const QColor& value);

    // Called with the new position whenever it changes.
    TProgressNotify OnProgress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TakeParentColor();
    void DeriveBorderColor();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    TProgressBarOrientation FOrientation = pbHorizontal;
    bool FSmooth = false;
    QColor FColorElement{51, 102, 153};
    QColor FColorBorder{160, 150, 131};
    bool FUseAdvColors = false;
    int FAdvColorBorder = 50;
    QColor FColor;
    bool FParentColor = true;
};
