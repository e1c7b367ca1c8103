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
    // Gives a cue slot (0 grab, 1 grabbed, 2 averager, 3 remote) its wave file.
    void AssignSound(int slot, const QString& file);
    // Rebuilds the command table's lists and applies them to the main menu.
    void FillShortcutLists(int mode);
};
