/*
 * Decides what a message box or file dialog answers without showing it. The free functions turn a
 * button set into an order, a default and a cancel button, with captions, names and results held
 * in one table. DialogResponder keeps in-process box answers, box answers from a file and file
 * dialog answers; AnswerBox and AnswerFileDialog take the longest matching prefix, fall back on
 * the mode when none is usable, and record what they answered. Responder() gives the one shared
 * instance, so answers set in one place hold for later dialogs anywhere.
 */
#include "core/dialog_responder.h"

#include <QFile>
#include <cstdio>

namespace myDialogs {

namespace {

// One row per button. A row's position must equal its TMsgDlgBtn value, so a new button needs its
// row at that place and a higher ButtonKindCount.
struct ButtonInfo {
    const char* caption;
    const char* name;
    int result;
};

// Indexed by TMsgDlgBtn.
const ButtonInfo kButtons[ButtonKindCount] = {
    {"&Yes", "Yes", mrYes},
    {"&No", "No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"&Abort", "Abort", mrAbort},
    {"&Retry", "Retry", mrRetry},
    {"&Ignore", "Ignore", mrIgnore},
    {"&All", "All", mrAll},
    {"N&o to All", "NoToAll", mrNoToAll},
    {"Yes to &All", "YesToAll", mrYesToAll},
    {"&Help", "Help", mrNone},
};

// Drops each "&", wherever it stands, so "N&o to All" becomes "No to All".
QString plainCaption(const QString& caption) { return QString(caption).remove('&').trimmed(); }

// Keeps a logged text on one line.
QString oneLine(const QString& text)
{
    QString s = text;
    s.replace('\r', QStringLiteral("\\r")).replace('\n', QStringLiteral("\\n"));
    return s;
}

QString buttonList(TMsgDlgButtons set)
{
    QStringList names;
    for (TMsgDlgBtn b : ButtonOrder(set))
        names << plainCaption(ButtonCaption(b));
    return names.join(QStringLiteral(", "));
}

// An empty prefix matches any text but loses to any longer match. On equal length the first item
// stays, so of two answer file lines with the same prefix the earlier one counts. The result
// points into the list and holds only until the list changes.
template <class T, class Key>
const T* longestPrefixMatch(const QList<T>& list, const QString& text, Key key)
{
    const T* best = nullptr;
    for (const T& item : list) {
        const QString& prefix = key(item);
        if (text.startsWith(prefix) && (!best || prefix.size() > key(*best).size()))
            best = &item;
    }
    return best;
}

const AutoAnswer* bestAnswer(const QList<AutoAnswer>& list, const QString& text)
{
    return longestPrefixMatch(list, text, [](const AutoAnswer& a) -> const QString& { return a.prefix; });
}

}  // namespace

QString KindCaption(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return ApplicationTitle;
}

// Walks the bits from low to high: the set 36 has bits 2 and 5, which gives OK, then Retry.
QList<TMsgDlgBtn> ButtonOrder(TMsgDlgButtons set)
{
    QList<TMsgDlgBtn> order;
    for (int b = 0; b < ButtonKindCount; ++b)
        if (HasButton(set, TMsgDlgBtn(b)))
            order << TMsgDlgBtn(b);
    return order;
}

QString ButtonCaption(TMsgDlgBtn b) { return QString::fromLatin1(kButtons[b].caption); }
QString ButtonName(TMsgDlgBtn b) { return QString::fromLatin1(kButtons[b].name); }
int ButtonResult(TMsgDlgBtn b) { return kButtons[b].result; }

// Both sides are stripped of "&" before comparing, so "no to all" finds mbNoToAll. The whole
// caption must match, not just its beginning.
std::optional<TMsgDlgBtn> ButtonByCaption(const QString& caption)
{
    const QString wanted = plainCaption(caption);
    for (int b = 0; b < ButtonKindCount; ++b)
        if (wanted.compare(plainCaption(ButtonCaption(TMsgDlgBtn(b))), Qt::CaseInsensitive) == 0)
            return TMsgDlgBtn(b);
    return std::nullopt;
}

std::optional<TMsgDlgBtn> DefaultButton(TMsgDlgButtons set)
{
    if (HasButton(set, mbOK))
        return mbOK;
    if (HasButton(set, mbYes))
        return mbYes;
    return std::nullopt;
}

std::optional<TMsgDlgBtn> CancelButton(TMsgDlgButtons set)
{
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (HasButton(set, b))
            return b;
    return std::nullopt;
}

AutoAnswerList ParseAutoAnswers(const QString& text)
{
    AutoAnswerList parsed;
    QString normalized = text;
    // "\r\n" has to go first; replacing the single "\r" first would turn each such line end into
    // two and throw off the reported line numbers.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    const QStringList lines = normalized.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Blank lines are skipped without an error but still count in i, so "line N" matches what
        // an editor shows.
        if (line.isEmpty())
            continue;
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        // The caption never holds "=>", the text might.
        const qsizetype arrow = line.lastIndexOf(QStringLiteral("=>"));
        if (arrow < 0) {
            parsed.errors << where + QStringLiteral("no \"=>\" in \"%1\"").arg(line);
            continue;
        }
        const QString caption = line.mid(arrow + 2).trimmed();
        const std::optional<TMsgDlgBtn> button = ButtonByCaption(caption);
        if (!button) {
            parsed.errors << where + QStringLiteral("unknown button \"%1\"").arg(caption);
            continue;
        }
        // For "Use => here? => Yes" the prefix is "Use => here?". A line that starts with its only
        // "=>" gives an empty prefix, which matches any box.
        parsed.answers << AutoAnswer{line.left(arrow).trimmed(), *button};
    }
    return parsed;
}

void DialogResponder::SetAnswer(const QString& textPrefix, TMsgDlgBtn button)
{
    for (AutoAnswer& a : answers_) {
        if (a.prefix == textPrefix) {
            a.button = button;
            return;
        }
    }
    answers_ << AutoAnswer{textPrefix, button};
}

void DialogResponder::SetFileAnswer(const QString& titlePrefix, const QStringList& files)
{
    for (auto& a : fileDialogAnswers_) {
        if (a.first == titlePrefix) {
            a.second = files;
            return;
        }
    }
    fileDialogAnswers_.append({titlePrefix, files});
}

void DialogResponder::SetFileAnswer(const QString& titlePrefix, const QString& fileOrCancel)
{
    // The word "cancel" becomes an empty list, the stored form of a cancelled dialog; a file of
    // exactly that name can only be given through the list overload.
    SetFileAnswer(titlePrefix, fileOrCancel == CancelFile ? QStringList() : QStringList{fileOrCancel});
}

QStringList DialogResponder::LoadAutoAnswers(const QString& path)
{
    environmentRead_ = true;  // an explicit file takes the place of the environment's
    // Emptied before the file is opened, so a failed read leaves no file answers rather than the
    // earlier ones.
    fileAnswers_.clear();
    QFile file(path);
    QStringList errors;
    if (!file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
    } else {
        AutoAnswerList parsed = ParseAutoAnswers(QString::fromUtf8(file.readAll()));
        fileAnswers_ = parsed.answers;
        errors = parsed.errors;
    }
    for (const QString& e : errors)
        report(QStringLiteral("ZOETRIX_AUTOANSWER: ") + e);
    return errors;
}

void DialogResponder::SetUnexpected(Unexpected mode, std::function<void(const QString&)> report)
{
    mode_ = mode;
    report_ = std::move(report);
}

// The mode, the report callback and environmentRead_ are kept, so a later box does not load the
// environment's answer file again.
void DialogResponder::Clear()
{
    answers_.clear();
    fileAnswers_.clear();
    fileDialogAnswers_.clear();
    askedBoxes_.clear();
    askedFiles_.clear();
}

std::optional<int> DialogResponder::AnswerBox(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    loadEnvironmentOnce();
    // In-process answers come first: even a short matching prefix there beats a longer one from
    // the file.
    const AutoAnswer* answer = bestAnswer(answers_, text);
    if (!answer)
        answer = bestAnswer(fileAnswers_, text);

    std::optional<TMsgDlgBtn> pressed;
    // An answer naming a button the box lacks counts as unusable; an in-process one that does not
    // fit is not replaced by a file answer.
    if (answer && HasButton(buttons, answer->button))
        pressed = answer->button;

    if (!pressed) {
        const QString why = answer ? QStringLiteral("answer \"%1\" does not fit the message box \"%2\" (%3)")
                                         .arg(plainCaption(ButtonCaption(answer->button)), oneLine(text),
                                              buttonList(buttons))
                                   : QStringLiteral("unexpected message box \"%1\" (%2)")
                                         .arg(oneLine(text), buttonList(buttons));
        if (mode_ == Unexpected::Show) {
            if (answer)
                report(QStringLiteral("ZOETRIX_AUTOANSWER: ") + why);
            // The box will be shown to the user, so it is left out of askedBoxes_.
            return std::nullopt;
        }
        if (report_)
            report_(why);
        // For a Yes/No box, Unattended presses Yes (6) and any other mode reaching this point
        // presses No (7).
        pressed = mode_ == Unexpected::Unattended ? DefaultButton(buttons) : CancelButton(buttons);
    }

    // A set with none of the buttons looked for, such as Abort alone, still gets a result: that of
    // closing the box, mrCancel.
    const int result = pressed ? ButtonResult(*pressed) : CloseResult();
    report(QStringLiteral("auto-answer: %1 => %2")
               .arg(oneLine(text), pressed ? plainCaption(ButtonCaption(*pressed)) : QStringLiteral("(closed)")));
    askedBoxes_ << AskedBox{text, kind, buttons, result};
    return result;
}

// The environment's file is not loaded here, because an answer file holds box answers only.
std::optional<DialogResponder::FileAnswer> DialogResponder::AnswerFileDialog(const QString& title)
{
    const auto* answer = longestPrefixMatch(fileDialogAnswers_, title,
                                            [](const QPair<QString, QStringList>& a) -> const QString& {
                                                return a.first;
                                            });
    if (!answer) {
        if (mode_ == Unexpected::Show)
            return std::nullopt;
        if (report_)
            report_(QStringLiteral("unexpected file dialog \"%1\"").arg(title));
    }
    // No matching answer and an answer with an empty list both come out as not accepted, and both
    // are logged as "cancel".
    FileAnswer result{answer && !answer->second.isEmpty(), answer ? answer->second : QStringList()};
    report(QStringLiteral("auto-answer: file dialog %1 => %2")
               .arg(title, result.accepted ? result.files.join(QStringLiteral("; ")) : CancelFile));
    askedFiles_ << title;
    return result;
}

void DialogResponder::loadEnvironmentOnce()
{
    if (environmentRead_)
        return;
    environmentRead_ = true;
    const QString path = qEnvironmentVariable("ZOETRIX_AUTOANSWER");
    if (!path.isEmpty())
        LoadAutoAnswers(path);
}

// Writes to standard error whatever the mode; report_ is a separate channel that hears only of
// unexpected dialogs.
void DialogResponder::report(const QString& line) const
{
    std::fputs((line + '\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

DialogResponder& Responder()
{
    static DialogResponder responder;
    return responder;
}

}  // namespace myDialogs
