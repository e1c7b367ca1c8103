#pragma once

#include <QWidget>

#include <functional>

// The blank window: the black full-screen frame that the grab routine shows, without a mouse cursor.
class Tf_blank : public QWidget {
    Q_OBJECT
public:
    explicit Tf_blank(QWidget* parent = nullptr);

    void FormShow();
    void FormKeyUp(int Key);  // Key: the key code, 27 for Escape

    // Asks to end the running multi-exposure series; false when the user declines. Tests put their
    // own answer here.
    std::function<bool()> ConfirmEndMultiExposure;

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
