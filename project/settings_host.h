#pragma once

#include "project/command_table.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QImage;
class QLabel;
class QSpinBox;
class QWidget;
struct TBackground;
struct TRotoscope;

// What the settings and persistence windows ask of the main window and of the Grabber Info window.
// Without a main window (tests without one) the routines do nothing and the values are the empty ones.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    virtual bool Present() const = 0;  // the main window exists
    virtual QWidget* MainWindow() = 0;  // nullptr without it

    // --- Pictures and frame buffers
    virtual void FreeFrameBuffers() = 0;
    virtual void CreateBitmaps() = 0;
    virtual QImage& ShotBuffer() = 0;
    virtual QImage& fi_shot() = 0;
    virtual QImage& i_drawBoard() = 0;
    virtual void update() = 0;  // repaints the main window
    virtual void ShowSafeArea() = 0;
    virtual void SetMaskMode() = 0;
    virtual void UpdateMaskGeometry() = 0;
    virtual void UpdateTitle() = 0;
    virtual void SetIgnoreThumbnails(bool Value) = 0;

    // --- Live source and capture devices
    virtual void ResetCaptureDevice1Click() = 0;
    virtual const QStringList& m_captureDevs() const = 0;

    // --- Project rows and the undo log; each Load gives -1 without a main window
    virtual QStringList& m_undo() = 0;
    virtual int LoadSequence(const QString& path, const QString& name, int number, int length, int quality,
                             int start, int state) = 0;
    virtual int LoadBackground(TBackground& background, int number) = 0;
    virtual int LoadRotoscope(TRotoscope& rotoscope, int number) = 0;

    // --- Sounds; LoadWaveFile is true without a main window
    virtual void PlayWave(int Index, bool Loop) = 0;
    virtual bool LoadWaveFile(int Index, const QString& FileName) = 0;
    virtual void ReloadWaveList(int Index) = 0;

    virtual void WriteLog(const QString& Text) = 0;

    // --- The menu by position, as the shortcut table sees it
    virtual void ApplyMenuShortcuts() = 0;
    virtual void DetachMenuShortcuts() = 0;
    // Every top-level menu with its items, separators and submenus included, in menu order.
    virtual std::vector<command_table::MenuView> MenuViews() const = 0;
    // Gives item `item` of top-level menu `top` the shortcut; nothing outside the menu.
    virtual void SetShortcutCodeAt(int top, int item, int code) = 0;
    // Puts an item with the caption third in the Workspace menu; its click passes its caption.
    virtual void InsertWorkspaceItem(const QString& caption, std::function<void(const QString&)> onClick) = 0;

    // --- The Grabber Info window; the controls are null without it
    virtual bool InfoPresent() const = 0;
    virtual QSpinBox* rse_infoFPS() = 0;
    virtual QLabel* l_grabbed() = 0;
    virtual void PlayRemoteCue() = 0;
    virtual void execmenu(int top, int item) = 0;
};

// The program's host, served by the main window (app/ defines it).
SettingsHost& settingsHost();
