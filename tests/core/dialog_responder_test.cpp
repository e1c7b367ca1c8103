/*
 * Checks how DialogResponder answers message boxes and file dialogs, and how its answer lines are
 * parsed. An answer for a box pairs a text prefix with a button; it comes from SetAnswer, from a
 * loaded file or from the file named by an environment variable. When none fits, the mode decides:
 * Show returns nullopt and leaves the box to the user, Unattended takes the default button, and
 * FailWithCancel reports the box and closes it. The tests read the outcome from the returned
 * value, the report list, the list of asked boxes and the captured stderr.
 */
#include "core/dialog_responder.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace myDialogs;

namespace {

// A responder of the test's own, reporting into a list instead of failing the test.
struct Reporting {
    DialogResponder responder;
    QStringList reports;
    Reporting()
    {
        // The callback holds this, so a Reporting has to stay where it was made: a copy would go
        // on reporting into the first one's list.
        responder.SetUnexpected(DialogResponder::Unexpected::FailWithCancel,
                                [this](const QString& what) { reports << what; });
    }
};

// A box's text and buttons, and what the responder answers it with.
struct BoxCase {
    QString text;
    TMsgDlgButtons buttons;
    int result;
};

}  // namespace

TEST(AutoAnswerParse, CaptionsWithoutAmpersandAndCase)
{
    // Case, ampersands and outer blanks don't count, but inner blanks do: "NoToAll" names no
    // button.
    const std::pair<QString, std::optional<TMsgDlgBtn>> cases[] = {
        {"Yes", mbYes},           {"&yes", mbYes},         {" NO ", mbNo},     {"ok", mbOK},
        {"Cancel", mbCancel},     {"retry", mbRetry},      {"No to All", mbNoToAll},
        {"N&o to all", mbNoToAll}, {"YES TO ALL", mbYesToAll}, {"help", mbHelp},
        {"NoToAll", std::nullopt}, {"Maybe", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [caption, button] : cases)
        EXPECT_EQ(ButtonByCaption(caption), button) << caption.toStdString();
}

TEST(AutoAnswerParse, LinesBlanksAndErrors)
{
    const AutoAnswerList parsed = ParseAutoAnswers("Minimum resolution => OK\r\n"
                                                   "\r\n"
                                                   "  Are you sure you want delete => &Yes  \n"
                                                   "a => b => No\r"
                                                   "no arrow here\n"
                                                   "Text => Perhaps\n"
                                                   "=> Cancel");
    ASSERT_EQ(parsed.answers.size(), 4);
    EXPECT_EQ(parsed.answers[0].prefix, "Minimum resolution");
    EXPECT_EQ(parsed.answers[0].button, mbOK);
    EXPECT_EQ(parsed.answers[1].prefix, "Are you sure you want delete");
    EXPECT_EQ(parsed.answers[1].button, mbYes);
    EXPECT_EQ(parsed.answers[2].prefix, "a => b");  // the last arrow separates
    EXPECT_EQ(parsed.answers[2].button, mbNo);
    EXPECT_EQ(parsed.answers[3].prefix, "");  // answers every box that has a Cancel button
    EXPECT_EQ(parsed.answers[3].button, mbCancel);
    ASSERT_EQ(parsed.errors.size(), 2);
    EXPECT_TRUE(parsed.errors[0].startsWith("line 5: ")) << parsed.errors[0].toStdString();
    EXPECT_TRUE(parsed.errors[1].startsWith("line 6: ")) << parsed.errors[1].toStdString();
    EXPECT_TRUE(parsed.errors[1].contains("Perhaps"));
}

TEST(ResponderMatching, LongestFittingPrefixAnswers)
{
    Reporting r;
    r.responder.SetAnswer("Delete", mbNo);
    r.responder.SetAnswer("Delete all frames", mbYes);
    r.responder.SetAnswer("Retry", mbRetry);
    // "Delete all frames?" fits two prefixes and the longer gives Yes; "Delete the sequence?" fits
    // only the shorter and gives No.
    const BoxCase cases[] = {
        {"Delete all frames?", mbYesNo, mrYes},
        {"Delete the sequence?", mbYesNo, mrNo},
        {"Retry the camera?", mbOKRetry, mrRetry},
        {"delete lower case?", mbYesNo, mrNo},  // no prefix matches: reported, cancel button
        {"Retry", mbOKCancel, mrCancel},         // Retry is not in the box: reported, cancel button
        {"Ok?", mbOKOnly, mrOk},
        {"Abort?", ButtonSet({mbAbort, mbIgnore}), CloseResult()},  // no cancel button at all
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(r.responder.AnswerBox(c.text, mtConfirmation, c.buttons), c.result) << c.text.toStdString();
    // The reports come from the last four boxes, in order; index 1 is "Retry", where the prefix
    // matched but its button is missing. "Ok?" is reported too, though its only button closes it
    // with mrOk.
    ASSERT_EQ(r.reports.size(), 4);
    EXPECT_TRUE(r.reports[1].contains("does not fit")) << r.reports[1].toStdString();
    EXPECT_EQ(r.responder.AskedBoxes().size(), 7);
    EXPECT_EQ(r.responder.AskedBoxes()[0].result, mrYes);
}

TEST(ResponderMatching, SamePrefixReplacesAndClearForgetsEverything)
{
    Reporting r;
    r.responder.SetAnswer("Save", mbYes);
    r.responder.SetAnswer("Save", mbNo);
    EXPECT_EQ(r.responder.AnswerBox("Save changes?", mtConfirmation, mbYesNo), mrNo);
    r.responder.SetFileAnswer("Open", "/a.kvm");
    r.responder.Clear();
    EXPECT_TRUE(r.responder.AskedBoxes().isEmpty());
    EXPECT_EQ(r.responder.AnswerBox("Save changes?", mtConfirmation, mbYesNo), mrNo);  // now the cancel button
    EXPECT_FALSE(r.responder.AnswerFileDialog("Open")->accepted);
    // The box gives No before and after Clear, so the two reports, one for the box and one for the
    // file dialog, are what show that the answers are gone. The mode and the callback outlive
    // Clear.
    EXPECT_EQ(r.reports.size(), 2);
}

TEST(ResponderMatching, ShowModeLeavesUnansweredBoxesAndFileDialogsToTheUser)
{
    DialogResponder responder;
    responder.SetAnswer("Known", mbOK);
    EXPECT_EQ(responder.AnswerBox("Known box", mtInformation, mbOKOnly), mrOk);
    EXPECT_EQ(responder.AnswerBox("Other box", mtInformation, mbOKOnly), std::nullopt);
    // The prefix fits but the box has no OK button, so the answer is not forced on it.
    EXPECT_EQ(responder.AnswerBox("Known but Yes/No", mtInformation, mbYesNo), std::nullopt);
    EXPECT_EQ(responder.AnswerFileDialog("Open"), std::nullopt);
}

// Nobody there: what has an answer gets it, the rest takes its default button and no file is chosen.
TEST(ResponderMatching, UnattendedBoxesTakeTheirDefaultButtonAndFileDialogsAreCancelled)
{
    DialogResponder responder;
    responder.SetUnexpected(DialogResponder::Unexpected::Unattended);
    responder.SetAnswer("Known", mbNo);
    // With no answer set, OK is taken before Yes, and Yes before Cancel: Yes, No and OK together
    // give mrOk.
    const BoxCase cases[] = {
        {"Leave the application?", mbYesNo, mrYes},
        {"Could not save.", mbOKOnly, mrOk},
        {"Go on?", mbOKCancel, mrOk},
        {"Save?", ButtonSet({mbYes, mbNo, mbCancel}), mrYes},
        {"Again?", ButtonSet({mbYes, mbNo, mbOK}), mrOk},
        {"Abort?", ButtonSet({mbAbort, mbIgnore}), CloseResult()},  // no default at all: closed
        {"Known question", mbYesNo, mrNo},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(responder.AnswerBox(c.text, mtConfirmation, c.buttons), c.result) << c.text.toStdString();
    EXPECT_EQ(responder.AskedBoxes().size(), 7);
    // A value with accepted false means cancelled; Show mode's nullopt would mean that the user is
    // asked.
    const auto file = responder.AnswerFileDialog("Open");
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(file->accepted);
}

TEST(ResponderFile, LoadedAnswersComeAfterInProcessOnesAndAreLogged)
{
    const QString path = testkit::TestFolder() + "answers.txt";
    testkit::WriteFile(path, "Sequence lost => No\nCreate the folder => yes\nbroken line\n");
    Reporting r;
    testing::internal::CaptureStderr();
    const QStringList errors = r.responder.LoadAutoAnswers(path);
    // The file answers the same prefix with Yes; the No set in the program has to win.
    r.responder.SetAnswer("Create the folder", mbNo);
    const auto lost = r.responder.AnswerBox("Sequence lost: \r\nname: a", mtWarning, mbYesNo);
    const auto create = r.responder.AnswerBox("Create the folder automatically?", mtConfirmation, mbYesNo);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lost, mrNo);
    EXPECT_EQ(create, mrNo);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("line 3: "));
    EXPECT_NE(err.find("line 3: "), std::string::npos) << err;
    // Line breaks in a box's text are logged as escapes, which keeps the answer on one line of the
    // log.
    EXPECT_NE(err.find("Sequence lost: \\r\\nname: a => No"), std::string::npos) << err;
    EXPECT_NE(err.find("Create the folder automatically? => No"), std::string::npos) << err;
    EXPECT_TRUE(r.reports.isEmpty());
}

TEST(ResponderFile, MissingFileIsAnErrorAndAnswersNothing)
{
    Reporting r;
    testing::internal::CaptureStderr();
    const QStringList errors = r.responder.LoadAutoAnswers(testkit::TestFolder() + "none.txt");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_NE(err.find("none.txt"), std::string::npos) << err;
    // No answers were loaded, so the box counts as unexpected: it is reported once and closed by
    // its only button.
    EXPECT_EQ(r.responder.AnswerBox("Anything", mtWarning, mbOKOnly), mrOk);
    EXPECT_EQ(r.reports.size(), 1);
}

TEST(ResponderFile, EnvironmentFileIsReadAtTheFirstBox)
{
    const QString path = testkit::TestFolder() + "env-answers.txt";
    testkit::WriteFile(path, "Minimum resolution => OK\n");
    // Set before the first AnswerBox, which reads the file, and cleared after it so that later
    // tests' responders don't find it.
    qputenv("ZOETRIX_AUTOANSWER", path.toUtf8());
    DialogResponder responder;  // in Show mode, as the program runs
    testing::internal::CaptureStderr();
    const auto answer = responder.AnswerBox("Minimum resolution should be set to 1024x768, 24bit.", mtWarning,
                                            mbOKOnly);
    const std::string err = testing::internal::GetCapturedStderr();
    qunsetenv("ZOETRIX_AUTOANSWER");
    // Show mode alone would give nullopt here, so mrOk shows that the file was read.
    EXPECT_EQ(answer, mrOk);
    EXPECT_NE(err.find("Minimum resolution should be set to 1024x768, 24bit. => OK"), std::string::npos) << err;
}
