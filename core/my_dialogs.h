#pragma once

#include "core/dialog_responder.h"

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QCloseEvent;
class QWidget;

// The message box: an icon by kind, the word-wrapped text and one button per member of the set.
class TMessageForm : public QDialog {
    Q_OBJECT
public:
    TMessageForm(const QString& msg, myDialogs::TMsgDlgType kind, myDialogs::TMsgDlgButtons buttons,
                 QWidget* parent = nullptr);

    myDialogs::TMsgDlgButtons Buttons() const { return buttons_; }

    int HelpContext = 0;
    QString HelpFile;

protected:
    void reject() override;  // Escape presses the cancel button
    void closeEvent(QCloseEvent* event) override;

private:
    myDialogs::TMsgDlgButtons buttons_;
};

// Base of the open and save dialogs.
class TCommonDialog : public QObject {
    Q_OBJECT
public:
    explicit TCommonDialog(QObject* owner = nullptr) : QObject(owner) {}

    // The window the dialog is modal to; when unset, the active window or else the main window.
    QPointer<QWidget> OwnerWindow;

    virtual bool Execute() = 0;
};

enum TOpenOption : unsigned {
    ofAllowMultiSelect = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofFileMustExist = 1u << 2,
};
using TOpenOptions = unsigned;

class TOpenDialog : public TCommonDialog {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* owner = nullptr) : TCommonDialog(owner) {}

    QString FileName;
    QString InitialDir;
    QString Filter;  // "Desc|*.a;*.b|Desc2|*.c"
    int FilterIndex = 1;  // 1-based; updated to the user's choice
    TOpenOptions Options = 0;
    QString Title;
    QString DefaultExt;
    QStringList Files;  // every chosen file; FileName is the first

    // True when the user chose a file; FileName and Files then hold the choice.
    bool Execute() override;

protected:
    bool run(bool save);
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* owner = nullptr) : TOpenDialog(owner) {}
    bool Execute() override;
};

namespace myDialogs {

// The box's text as displayed: "\r", "\n", "\r\n" and "\n\r" each become one line break.
QString DisplayText(const QString& msg);
// Top-left of a box of the given size: left at x when x >= 0, top at y when y >= 0, the other
// coordinates centred on the screen.
QPoint BoxPosition(QSize box, QRect screen, int x, int y);
// The text wraps at half the screen's width.
constexpr int WrapWidth(QRect screen) { return screen.width() / 2; }

// "Desc|*.a;*.b|Desc2|*.c" as file dialog name filters ("Desc (*.a *.b)", "Desc2 (*.c)");
// "*.*" means every file.
QStringList NameFilters(const QString& filter);
// The 1-based place of the filter the dialog reports as chosen (by its full text, or by its
// description alone when details are hidden); 0 when none matches.
int SelectedFilterIndex(const QStringList& nameFilters, const QString& selected);
// The suffix to append to a typed name without one: "*.wav" and ".wav" give "wav".
QString DefaultSuffix(const QString& defaultExt);
// The title a file dialog shows.
QString FileDialogTitle(const QString& title, bool save);

// The folder a file dialog opens in: the caller's initial folder, else the folder last chosen in any
// file dialog, else the open project's folder, else home; the first of them that exists.
QString DialogStartFolder(const QString& initialDir, const QString& lastUsed, const QString& projectFolder);
// The folder of the last file chosen in a file dialog of this run; empty before the first.
QString LastDialogFolder();
// Where file dialogs learn the open project's folder; none until the program gives it.
void SetProjectFolderSource(QString (*projectFolder)());
void RememberDialogFolder(const QString& chosenFile);

// The window a box or file dialog belongs to: owner, else the active window, else the main window.
QWidget* DialogParent(QWidget* owner);

TMessageForm* CreateMessageDialog(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons);

// The variable a box is published in: set to the box while it is open and to nullptr once it is closed.
using FormVariable = void (*)(TMessageForm* form);

// The box is published through form (when given) while it is open.
int MessageDlgWithForm(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, FormVariable form,
                       int helpCtx);
int MessageDlgPosHelpWithForm(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons,
                              FormVariable form, const QString& helpFileName, int x, int y, int helpCtx);
int MessageDlg(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int helpCtx);
int MessageDlgPos(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int helpCtx, int x, int y);
int MessageDlgPosHelp(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int helpCtx, int x, int y,
                      const QString& helpFileName);
void ShowMessage(const QString& msg);
void ShowMessagePos(const QString& msg, int x, int y);

}  // namespace myDialogs
