#pragma once

#include "core/user_dialogs.h"

#include <QList>
#include <QStringList>

namespace testkit {

// Answers questions from a script and writes down everything a step said: "ask <text>", "inform <text>",
// "begin <action> | <info> | <max>", "step <position>", "end".
class ScriptedDialogs : public userio::UserDialogs {
public:
    QList<int> answers;  // the results of the next questions, in order; Cancel once they run out
    QStringList said;

    int Ask(const QString& text, myDialogs::TMsgDlgType, myDialogs::TMsgDlgButtons) override
    {
        said << "ask " + text;
        return answers.isEmpty() ? int(myDialogs::mrCancel) : answers.takeFirst();
    }
    void Inform(const QString& text, myDialogs::TMsgDlgType = myDialogs::mtInformation) override
    {
        said << "inform " + text;
    }
    void ProgressBegin(const QString& action, const QString& info, int max) override
    {
        said << QStringLiteral("begin %1 | %2 | %3").arg(action, info).arg(max);
    }
    void ProgressStep(int position) override { said << "step " + QString::number(position); }
    void ProgressEnd() override { said << "end"; }
};

}  // namespace testkit
