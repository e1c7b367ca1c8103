#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QLayout;
class QToolButton;

// The caption bar of a window whose own title bar is hidden: the caption in bold on a grey-to-silver
// gradient, a close button that closes the window, and dragging that moves the window.
class TCaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit TCaptionBar(QWidget* window, const QColor& textColor, int height = 18);

    QToolButton* closeButton() const { return closeButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor textColor_;
    QToolButton* closeButton_;
};

// Gives window a caption bar at its top, full width, with body below it inside the usual margins.
TCaptionBar* PutCaptionBarAbove(QWidget* window, QLayout* body);

// The black header strip with white text below the caption bar of the dialogs that have one.
QLabel* MakeHeaderLabel(QWidget* window, const QString& text, int width, int top = 18, int height = 26);
