#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class TMessageForm;

namespace model {

// The program's start-up values, each with its initial value: resetting them is assigning a fresh record.
struct StartupState {
    QString ProgramFolder;      // the program folder
    QString WorkspacesFolder;   // ProgramFolder + "workspaces/"
    QString SettingsFolder;     // ProgramFolder + "settings/"
    QString EvfGainFolder;      // ProgramFolder + "EVFGain/"
    QString ShortcutsFile;      // the current user's shortcut file
    QString CurrentUser;        // current user name
    bool ShowTitleBar = false;  // show the main window's title bar on small screens
    bool StartupInProgress = false;  // start-up before the window steps
    qint32 StartupStep = 0;          // start-up step in progress
    qint32 MaximizeMainOnOpen = 0;   // 1 when no user layout exists: the chooser maximises the main window
    bool WorkspaceListLoaded = false;  // the workspace files were listed into the Workspace menu
    TMessageForm* MessageForm = nullptr;  // the open message box, nullptr while none is open
};

// The program folder and its folders, the user, and how far the start-up came.
class Startup : public QObject {
    Q_OBJECT
public:
    const QString& ProgramFolder() const { return s_.ProgramFolder; }
    const QString& WorkspacesFolder() const { return s_.WorkspacesFolder; }
    const QString& SettingsFolder() const { return s_.SettingsFolder; }
    const QString& EvfGainFolder() const { return s_.EvfGainFolder; }
    const QString& ShortcutsFile() const { return s_.ShortcutsFile; }
    const QString& CurrentUser() const { return s_.CurrentUser; }
    bool ShowTitleBar() const { return s_.ShowTitleBar; }
    bool StartupInProgress() const { return s_.StartupInProgress; }
    qint32 StartupStep() const { return s_.StartupStep; }
    qint32 MaximizeMainOnOpen() const { return s_.MaximizeMainOnOpen; }
    bool WorkspaceListLoaded() const { return s_.WorkspaceListLoaded; }
    TMessageForm* MessageForm() const { return s_.MessageForm; }

    void SetProgramFolder(const QString& folder) { s_.ProgramFolder = folder; }
    void SetWorkspacesFolder(const QString& folder) { s_.WorkspacesFolder = folder; }
    void SetSettingsFolder(const QString& folder) { s_.SettingsFolder = folder; }
    void SetEvfGainFolder(const QString& folder) { s_.EvfGainFolder = folder; }
    void SetShortcutsFile(const QString& file) { s_.ShortcutsFile = file; }
    // Sends userChanged when the name is another.
    void SetCurrentUser(const QString& user);
    void SetShowTitleBar(bool show) { s_.ShowTitleBar = show; }
    void SetStartupInProgress(bool inProgress) { s_.StartupInProgress = inProgress; }
    void SetStartupStep(qint32 step) { s_.StartupStep = step; }
    void SetMaximizeMainOnOpen(qint32 maximize) { s_.MaximizeMainOnOpen = maximize; }
    void SetWorkspaceListLoaded(bool loaded) { s_.WorkspaceListLoaded = loaded; }
    void SetMessageForm(TMessageForm* form) { s_.MessageForm = form; }

    // Every value its initial one, without signals.
    void Reset() { s_ = StartupState(); }

Q_SIGNALS:
    // CurrentUser changed.
    void userChanged();

private:
    StartupState s_;
};

// The program's start-up values.
Startup& startup();

// The message boxes publish the open box here (MessageForm).
void PublishMessageForm(TMessageForm* form);

}  // namespace model
