#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <optional>

// The message box's vocabulary (kinds, buttons, results and the rules that pick among them) and the
// responder that answers boxes and file dialogs without showing them: for tests, and for scripted runs
// of the program through the file named by ZOETRIX_AUTOANSWER.
namespace myDialogs {

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Bit numbers in a button set, which is also the order of the buttons in the box.
enum TMsgDlgBtn {
    mbYes = 0,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
};
inline constexpr int ButtonKindCount = 11;

using TMsgDlgButtons = quint16;

constexpr TMsgDlgButtons ButtonSet(std::initializer_list<TMsgDlgBtn> buttons)
{
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons)
        set |= TMsgDlgButtons(1u << b);
    return set;
}
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) { return (set >> b) & 1u; }

// The sets the program uses.
inline constexpr TMsgDlgButtons mbOKOnly = ButtonSet({mbOK});            // 4
inline constexpr TMsgDlgButtons mbYesNo = ButtonSet({mbYes, mbNo});      // 3
inline constexpr TMsgDlgButtons mbOKCancel = ButtonSet({mbOK, mbCancel});  // 12
inline constexpr TMsgDlgButtons mbOKRetry = ButtonSet({mbOK, mbRetry});  // 36

// What a box returns.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

inline const QString ApplicationTitle = QStringLiteral("Zoetrix");

// "Warning", "Error", "Information", "Confirm"; the application title for the custom kind.
QString KindCaption(TMsgDlgType kind);

// The members of the set in the order they stand in the box.
QList<TMsgDlgBtn> ButtonOrder(TMsgDlgButtons set);
QString ButtonCaption(TMsgDlgBtn b);  // "&Yes", "N&o to All", ...
QString ButtonName(TMsgDlgBtn b);     // the button's objectName: "Yes", "NoToAll", ...
int ButtonResult(TMsgDlgBtn b);       // mrNone for Help, which does not close the box
// The caption compared without "&", surrounding blanks and case.
std::optional<TMsgDlgBtn> ButtonByCaption(const QString& caption);

// OK when present, else Yes.
std::optional<TMsgDlgBtn> DefaultButton(TMsgDlgButtons set);
// What Escape presses: Cancel when present, else No, else OK.
std::optional<TMsgDlgBtn> CancelButton(TMsgDlgButtons set);
// Closing the box by its title bar.
constexpr int CloseResult() { return mrCancel; }

// One line of the answer file: "text prefix => button caption".
struct AutoAnswer {
    QString prefix;
    TMsgDlgBtn button;
};
struct AutoAnswerList {
    QList<AutoAnswer> answers;
    QStringList errors;  // "line N: ..." for each line that was skipped
};
AutoAnswerList ParseAutoAnswers(const QString& text);

// A file dialog answer meaning the user cancelled.
inline const QString CancelFile = QStringLiteral("cancel");

// Answers boxes and file dialogs before they are shown. GUI thread only.
class DialogResponder {
public:
    enum class Unexpected {
        Show,            // boxes without an answer are shown as usual (the program)
        FailWithCancel,  // they are reported and answered with their cancel button (tests)
        // Nobody is there (the program ends on a signal): boxes without an answer take their default
        // button, OK else Yes, and file dialogs are cancelled, each said on standard error.
        Unattended,
    };

    struct AskedBox {
        QString text;
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
        int result;
    };
    struct FileAnswer {
        bool accepted;
        QStringList files;
    };

    // A box whose text starts with the prefix is answered with the button (when the box has it).
    // The longest matching prefix wins; the same prefix again replaces the earlier answer.
    void SetAnswer(const QString& textPrefix, TMsgDlgBtn button);
    // A file dialog whose title starts with the prefix returns these files, taken as given;
    // an empty list or CancelFile cancels it.
    void SetFileAnswer(const QString& titlePrefix, const QStringList& files);
    void SetFileAnswer(const QString& titlePrefix, const QString& fileOrCancel);

    // Reads an answer file, replacing earlier file answers; returns the skipped lines.
    // Unreadable files and skipped lines are also reported on standard error.
    QStringList LoadAutoAnswers(const QString& path);

    // The report callback gets one line per unexpected box or file dialog.
    void SetUnexpected(Unexpected mode, std::function<void(const QString&)> report = {});
    Unexpected UnexpectedMode() const { return mode_; }

    // Drops every answer and record (in-process and from a file).
    void Clear();

    // The result for a box about to be shown, or nothing when the box is to be shown.
    std::optional<int> AnswerBox(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons);
    // The answer for a file dialog about to be shown, or nothing when it is to be shown.
    std::optional<FileAnswer> AnswerFileDialog(const QString& title);

    // Boxes and file dialog titles answered so far, in order.
    const QList<AskedBox>& AskedBoxes() const { return askedBoxes_; }
    const QStringList& AskedFileDialogs() const { return askedFiles_; }

private:
    void loadEnvironmentOnce();
    void report(const QString& line) const;

    QList<AutoAnswer> answers_;      // in-process
    QList<AutoAnswer> fileAnswers_;  // from the answer file
    QList<QPair<QString, QStringList>> fileDialogAnswers_;
    Unexpected mode_ = Unexpected::Show;
    std::function<void(const QString&)> report_;
    QList<AskedBox> askedBoxes_;
    QStringList askedFiles_;
    bool environmentRead_ = false;
};

DialogResponder& Responder();

}  // namespace myDialogs
