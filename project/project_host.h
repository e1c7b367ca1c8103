#pragma once

#include <QtContainerFwd>

class QImage;
class QRect;
class QString;
class QTimer;

// What the project windows ask of the main window and of its Grabber Info window. Without a main window
// (in tests without one) value routines give an empty answer and commands do nothing.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    virtual bool Present() const = 0;  // the main window exists

    virtual QImage& fi_shot() = 0;
    virtual QStringList& m_undo() = 0;
    virtual QStringList& m_captureDevs() = 0;
    virtual QStringList& lb_extensions() = 0;
    virtual QTimer*& t_Grabber() = 0;

    // The main window's own geometry and state.
    virtual QRect frameGeometry() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void showMaximized() = 0;
    virtual void showNormal() = 0;

    virtual void AfterProjectOpen() = 0;
    // A folder's frame files just listed, for the next refresh of the frame list to take.
    virtual void KeepListing(const QString& folder, const QStringList& extensions, QStringList files) = 0;
    virtual void ForgetListing() = 0;
    virtual void FindRamPlayer() = 0;
    virtual bool KillProcessesByName(const QString& ExeName) = 0;
    virtual void AllocFrameBuffers(int Width, int Height) = 0;
    virtual bool BuildOnionPicture(QImage& Picture, const QStringList& Files, int Levels, int Position) = 0;
    virtual void t_Grabber2Timer() = 0;
    virtual void rg_onionClick() = 0;
    virtual void ApplyMenuShortcuts() = 0;
    virtual void DetachMenuShortcuts() = 0;
    virtual void SwitchtoXPictureEditModeClick() = 0;
    virtual void GrabberMode1Click() = 0;
    virtual void RotoscopeMode1Click() = 0;
    virtual void RAMPlayer1Click() = 0;
    virtual void New1Click() = 0;
    virtual void OpenSequence1Click() = 0;
    virtual void Importbackground1Click() = 0;
    virtual void ResetCaptureDevice1Click() = 0;
    virtual void Settings1Click() = 0;
    virtual void Project2Click() = 0;

    // Takes the Workspace menu's item of a saved workspace of that name out of the menu (the first shown
    // one; the built-in layouts stay).
    virtual void RemoveWorkspaceItem(const QString& name) = 0;

    // Grabber Info's grabbed-frames text; nothing without that window.
    virtual void SetGrabbedText(const QString& text) = 0;
};

ProjectHost& projectHost();
