/*
 * Gives project code its access to the main window through the ProjectHost interface, so that code
 * can run with or without one. Commands are passed on to Form1, and questions get a neutral answer
 * while it is null: false, an empty rectangle or a spare object. The one served object lasts for
 * the whole run and looks at Form1 on each call, so it may be fetched before the window exists.
 */
#include "project/project_host.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "project/storage_plan.h"

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QStringList>

namespace {

// Forwards to the main window while there is one; without it each member is a stand-in of its own.
class MainWindowProjectHost final : public ProjectHost {
public:
    bool Present() const override { return Form1 != nullptr; }

    // These accessors return references, so something must exist to refer to even without a form.
    // What is written to a spare is not carried over when Form1 appears, so fetch the reference
    // again for each use instead of keeping it.
    QImage& fi_shot() override { return Form1 ? Form1->fi_shot : spareShot_; }
    QStringList& m_undo() override { return Form1 ? Form1->m_undo : spareUndo_; }
    QStringList& m_captureDevs() override { return Form1 ? Form1->m_captureDevs : spareDevs_; }
    QStringList& lb_extensions() override { return Form1 ? Form1->lb_extensions : spareExtensions_; }
    // Hands out the pointer itself by reference, so a caller can replace the timer as well as use
    // it. The spare one starts as null, so check it before use.
    QTimer*& t_Grabber() override { return Form1 ? Form1->t_Grabber : spareTimer_; }

    QRect frameGeometry() const override { return Form1 ? Form1->frameGeometry() : QRect(); }
    void setEnabled(bool enabled) override { ForwardToForm1(&TForm1::setEnabled, enabled); }
    void showMaximized() override { ForwardToForm1(&TForm1::showMaximized); }
    void showNormal() override { ForwardToForm1(&TForm1::showNormal); }

    void AfterProjectOpen() override { ForwardToForm1(&TForm1::AfterProjectOpen); }
    void KeepListing(const QString& folder, const QStringList& extensions, QStringList files) override
    {
        ForwardToForm1(&TForm1::KeepListing, folder, extensions, std::move(files));
    }
    void ForgetListing() override { ForwardToForm1(&TForm1::ForgetListing); }
    void FindRamPlayer() override { ForwardToForm1(&TForm1::FindRamPlayer); }
    bool KillProcessesByName(const QString& ExeName) override
    {
        return Form1 && Form1->KillProcessesByName(ExeName);
    }
    void AllocFrameBuffers(int Width, int Height) override
    {
        ForwardToForm1(&TForm1::AllocFrameBuffers, Width, Height);
    }
    bool BuildOnionPicture(QImage& Picture, const QStringList& Files, int Levels, int Position) override
    {
        return Form1 && Form1->BuildOnionPicture(Picture, Files, Levels, Position);
    }
    void t_Grabber2Timer() override { ForwardToForm1(&TForm1::t_Grabber2Timer); }
    void rg_onionClick() override { ForwardToForm1(&TForm1::rg_onionClick); }
    void ApplyMenuShortcuts() override { ForwardToForm1(&TForm1::ApplyMenuShortcuts); }
    void DetachMenuShortcuts() override { ForwardToForm1(&TForm1::DetachMenuShortcuts); }
    void SwitchtoXPictureEditModeClick() override { ForwardToForm1(&TForm1::SwitchtoXPictureEditModeClick); }
    void GrabberMode1Click() override { ForwardToForm1(&TForm1::GrabberMode1Click); }
    void RotoscopeMode1Click() override { ForwardToForm1(&TForm1::RotoscopeMode1Click); }
    void RAMPlayer1Click() override { ForwardToForm1(&TForm1::RAMPlayer1Click); }
    void New1Click() override { ForwardToForm1(&TForm1::New1Click); }
    void OpenSequence1Click() override { ForwardToForm1(&TForm1::OpenSequence1Click); }
    void Importbackground1Click() override { ForwardToForm1(&TForm1::Importbackground1Click); }
    void ResetCaptureDevice1Click() override { ForwardToForm1(&TForm1::ResetCaptureDevice1Click); }
    void Settings1Click() override { ForwardToForm1(&TForm1::Settings1Click); }
    void Project2Click() override { ForwardToForm1(&TForm1::Project2Click); }

    void RemoveWorkspaceItem(const QString& name) override
    {
        // Without a form or a Workspace1 item there is no menu to search, and the call does
        // nothing.
        TMenuItem* workspace = Form1 ? Form1->MenuItem(mainmenu::id::Workspace1) : nullptr;
        if (!workspace)
            return;
        for (TMenuItem* item : workspace->items())
            // Items of saved workspaces have no name of their own; the built-in layouts stay.
            if (item->objectName().isEmpty() && item->isVisible() &&
                storage_plan::CaptionNamesWorkspace(item->text(), name)) {
                // Stops at the first match: one item goes per call even if two captions fit the
                // name, and the loop does not walk on through a menu that has just changed.
                workspace->removeItem(item);
                return;
            }
    }

    void SetGrabbedText(const QString& text) override
    {
        // Depends on the info window alone, so it works whether or not Form1 exists.
        if (f_info)
            f_info->l_grabbed->setText(text);
    }

private:
    QImage spareShot_;
    QStringList spareUndo_;
    QStringList spareDevs_;
    QStringList spareExtensions_;
    QTimer* spareTimer_ = nullptr;
};

}  // namespace

ProjectHost& projectHost()
{
    static MainWindowProjectHost served;
    return served;
}
