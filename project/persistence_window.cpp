#include "project/persistence_window.h"

#include "capture/evf_gain_window.h"
#include "core/forms.h"
#include "core/main_window.h"
#include "core/my_dialogs.h"
#include "core/program_state.h"
#include "core/text_file.h"
#include "project/history_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"

#include <functional>

namespace {

// The main-menu items whose checks the project file stores, with their places in the settings.
struct MenuCheck {
    const char* name;
    bool project_file::ProjectSettings::Menu::*check;
};
using Menu = project_file::ProjectSettings::Menu;
const MenuCheck kMenuChecks[] = {
    {"ShowMarkers1", &Menu::ShowMarkers1},
    {"ShowGrid1", &Menu::ShowGrid1},
    {"BoldMarkers1", &Menu::BoldMarkers1},
    {"ShowAudioscopeHint1", &Menu::ShowAudioscopeHint1},
    {"ShowLipsyncInfo1", &Menu::ShowLipsyncInfo1},
    {"SafeArea1", &Menu::SafeArea1},
    {"EVFZoomFrame1", &Menu::EVFZoomFrame1},
    {"ShowDraw1", &Menu::ShowDraw1},
    {"Useexternalwindowonly1", &Menu::Useexternalwindowonly1},
    {"useRotoFrame", &Menu::useRotoFrame},
    {"ForceFolderExport1", &Menu::ForceFolderExport1},
    {"ForceFolderPlayback1", &Menu::ForceFolderPlayback1},
    {"Rotate1801", &Menu::Rotate1801},
    {"FlipHorizontal1", &Menu::FlipHorizontal1},
};

// Copies each value one way: from the owners into the settings, or back.
template <typename Settings, typename Copy>
void EachOwnedValue(Settings& s, Copy copy)
{
    copy(s.SqueezeMode, ::SqueezeMode);
    copy(s.CaptureFps, ::CaptureFps);
    copy(s.FpsBase, ::FpsBase);
    copy(s.MixValue, ::MixValue);
    copy(s.GridStepX, ::GridStepX);
    copy(s.GridStepY, ::GridStepY);
    copy(s.GridColor, ::GridColor);
    copy(s.OnionCustomLevel, ::OnionCustomLevel);
    copy(s.SetupMode, ::SetupMode);
    copy(s.CaptureWidth, ::CaptureWidth);
    copy(s.CaptureHeight, ::CaptureHeight);
    copy(s.FolderStreamCount, ::FolderStreamCount);
    copy(s.VideoStreamCount, ::VideoStreamCount);
    copy(s.VideoDeviceNames, ::VideoDeviceNames);
    copy(s.PreviewWidths, ::PreviewWidths);
    copy(s.PreviewHeights, ::PreviewHeights);
    copy(s.HoldFrames, ::HoldFrames);
    copy(s.HoldCustomFrames, ::HoldCustomFrames);
    copy(s.MaskChoice, ::MaskChoice);
    copy(s.InstantPlaybackAddLive, ::InstantPlaybackAddLive);
    copy(s.InstantPlaybackLiveTicks, ::InstantPlaybackLiveTicks);
    copy(s.InstantPlaybackAfterGrab, ::InstantPlaybackAfterGrab);
    copy(s.InstantPlaybackFps, ::InstantPlaybackFps);
    copy(s.InstantPlaybackLastFrames, ::InstantPlaybackLastFrames);
    copy(s.SequencesCreated, ::SequencesCreated);
    copy(s.OriginalExtension, ::OriginalExtension);
    copy(s.ProxyWidth, ::ProxyWidth);
    copy(s.ProxyHeight, ::ProxyHeight);
    copy(s.WidthLimit, ::WidthLimit);
    copy(s.LastSequenceNumber, ::LastSequenceNumber);
    copy(s.LastBackgroundNumber, ::LastBackgroundNumber);
    copy(s.LastRotoscopeNumber, ::LastRotoscopeNumber);
    copy(s.ApplyingProjectSettings, ::ApplyingProjectSettings);
}

}  // namespace

// The windows' steps in the middle of reading: each sees the values read so far, and what it changes
// is read on from.
class Tf_io::ReaderSteps : public project_file::ReaderHooks {
public:
    explicit ReaderSteps(Tf_io& io) : io_(io) {}

    void SelectSetupMode(int mode) override
    {
        run([&] {
            if (f_properties)
                f_properties->SelectSetupMode(mode);
        });
    }
    void rb_twainClick() override
    {
        run([] {
            if (f_properties)
                f_properties->rb_twainClick();
        });
    }
    void rb_folderClick() override
    {
        run([] {
            if (f_properties)
                f_properties->rb_folderClick();
        });
    }
    void RecreateFrameBuffers() override
    {
        run([] {
            if (Form1) {
                Form1->FreeFrameBuffers();
                Form1->CreateBitmaps();
            }
        });
    }
    void Button1Click() override
    {
        run([] {
            if (f_properties)
                f_properties->Button1Click();
        });
    }
    void cb_AnaglOpChange() override
    {
        run([] {
            if (f_evfgain)
                f_evfgain->cb_AnaglOpChange();
        });
    }

private:
    void run(const std::function<void()>& step)
    {
        io_.ApplySettings();
        step();
        io_.GatherSettings();
    }

    Tf_io& io_;
};

Tf_io::Tf_io(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_io");
    setAttribute(Qt::WA_QuitOnClose, false);
    ResetForProject(false);
}

project_file::ProjectSections Tf_io::Sections() const
{
    return {m_Program, m_project, m_projectKept, m_sequences, m_backgrounds, m_rotoscopes, m_audioscopes,
            m_markers};
}

void Tf_io::GatherSettings()
{
    EachOwnedValue(Settings, [](auto& setting, const auto& owner) { setting = owner; });
    if (Form1) {
        for (const MenuCheck& item : kMenuChecks)
            if (TMenuItem* menuItem = Form1->MenuItem(item.name))
                Settings.menu.*item.check = menuItem->isChecked();
    }
}

void Tf_io::ApplySettings()
{
    EachOwnedValue(Settings, [](const auto& setting, auto& owner) { owner = setting; });
    if (Form1) {
        for (const MenuCheck& item : kMenuChecks)
            if (TMenuItem* menuItem = Form1->MenuItem(item.name))
                menuItem->setChecked(Settings.menu.*item.check);
    }
}

platform::FileResult Tf_io::SaveProject()
{
    GatherSettings();
    m_all = project_file::WriteProjectFile(Settings, Sections());
    const platform::FileResult saved = text_file::Save(::ProjectFile, m_all);
    if (!saved)
        myDialogs::MessageDlg("The project file could not be saved; the file on disk is unchanged.\r" + saved.error,
                              myDialogs::mtError, myDialogs::mbOKOnly, 0);
    if (f_prjHistory)
        f_prjHistory->SaveHistory();
    if (f_project)
        f_project->UpdatePopupMenus();
    return saved;
}

platform::FileResult Tf_io::ReadProjectSettings(const QString& path, bool previewOnly)
{
    ResetForProject(false);
    const text_file::ReadResult file = text_file::Read(path);
    if (!file.ok)
        return platform::FileResult::failure(file.error);

    GatherSettings();
    ReaderSteps steps(*this);
    const project_file::ReadResult read = project_file::ReadProjectSettings(file.lines, Settings, previewOnly, &steps);
    m_Program = read.m_Program;
    m_project = read.m_project;
    m_projectKept = read.m_projectKept;
    ApplySettings();
    return platform::FileResult::success();
}

double Tf_io::FileVersion() const { return project_file::FileVersion(m_Program); }

platform::FileResult Tf_io::NewProject()
{
    ResetForProject(false);
    m_Program << project_file::VersionLine;
    m_project << ::ProjectName;
    return SaveProject();
}

void Tf_io::ResetForProject(bool)
{
    for (QStringList* memo : {&m_Program, &m_project, &m_projectKept, &m_sequences, &m_backgrounds, &m_rotoscopes,
                              &m_markers, &m_audioscopes, &m_all})
        memo->clear();
}
