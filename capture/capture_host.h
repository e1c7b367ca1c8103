#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QTimer;

// What the capture windows ask of the main window and of Grabber Info. app/ serves it; without a main
// window the routines do nothing, Present() is false and the members are stand-ins nobody else sees.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    virtual bool Present() const = 0;  // the main window exists

    virtual QImage& fi_shot() = 0;
    virtual QStringList& m_captureDevs() = 0;
    virtual bool& LastGrabStored() = 0;
    virtual qint64& TimeLapseDiskCapacity() = 0;
    virtual QTimer* Timer1() = 0;     // null without a main window
    virtual QTimer* t_Grabber() = 0;  // null without a main window

    virtual void SendSerialCommand(const QString& Name, const QString& Argument = QString()) = 0;
    virtual void WriteLog(const QString& Text) = 0;
    virtual void RefreshScopes() = 0;
    virtual void t_Grabber2Timer() = 0;
    virtual void grabberBuffer(const QImage& sample) = 0;
    virtual void CreateBitmaps() = 0;
    virtual void FreeFrameBuffers() = 0;
    virtual void PlayWave(int Index, bool Loop = false) = 0;
    virtual void StopWave(int Index) = 0;
    virtual void InsertFrameDo(int Count) = 0;
    virtual void DeleteFrameDo(int Count) = 0;
    virtual void DuplicateFrameDo(int Count) = 0;
    virtual void GrabDSCPreview1Click() = 0;
    virtual void CameraPreview1Click() = 0;
    virtual void ResetCaptureDevice1Click() = 0;
    virtual void ResetFolderMonitors1Click() = 0;

    // Grabber Info (f_info): whether it exists, its grabbed-frames text, and its duration caption set.
    virtual bool InfoPresent() const = 0;
    virtual QString InfoGrabbedText() const = 0;
    virtual void SetInfoDurationCaption(const QString& text) = 0;
};

CaptureHost& captureHost();
