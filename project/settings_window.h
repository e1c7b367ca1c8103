#pragma once

#include <QDialog>

// The settings window: its controls are the program's options.
class Tf_properties : public QDialog {
    Q_OBJECT
public:
    explicit Tf_properties(QWidget* parent = nullptr);

    // Checks the setup mode's radio button and applies the mode.
    void SelectSetupMode(int mode);
    // Make the TWAIN or the folder source's panel current.
    void rb_twainClick();
    void rb_folderClick();
    // OK: applies the source settings.
    void Button1Click();
};
