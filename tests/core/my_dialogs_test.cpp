/*
 * Checks message boxes and file dialogs in three layers: the plain rules for captions, buttons,
 * placement and filters, the boxes as built but not shown, and dialogs that really run modally.
 * Calls that would block are handled in two ways. Either the shared Responder() supplies the
 * answer and records what was asked, or a timer queued beforehand acts inside the modal loop. The
 * responder, the published message form and the last folder chosen are global, so a test that
 * depends on them sets them up before the call.
 */
#include "core/my_dialogs.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace myDialogs;

namespace {

QStringList Names(const QList<QPushButton*>& buttons)
{
    QStringList names;
    for (const QPushButton* b : buttons)
        names << b->objectName();
    return names;
}

// The box's buttons from left to right.
QList<QPushButton*> ButtonsLeftToRight(TMessageForm* form)
{
    QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
    // findChildren() follows the object tree, not the screen, so the buttons are sorted by
    // position. That needs a finished layout; callers run adjustSize() on an unshown form first.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->geometry().x() < b->geometry().x(); });
    return buttons;
}

// Boxes and file dialogs in these tests really open; what runs inside them comes from a timer.
class ShownDialogs : public ::testing::Test {
protected:
    void SetUp() override { Responder().SetUnexpected(DialogResponder::Unexpected::Show); }

    // Runs inside the next modal loop; whatever it does, the modal window is closed afterwards,
    // so a failing check cannot leave the test waiting.
    static void WhileModal(std::function<void(QWidget*)> act)
    {
        // The timer fires once an event loop runs, which is the one the dialog starts, so this
        // must be called before the dialog is opened. The action is copied into the timer, but
        // whatever it captures by reference has to live until the dialog call returns.
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no modal window is open";
                return;
            }
            // The action usually closes the window and may lead to its destruction; the guard then
            // turns null and the check below does not touch it.
            QPointer<QWidget> guard = modal;
            act(modal);
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the modal window is still open";
                // Ends the modal loop with a value that no button returns, so the caller's
                // comparison of results fails too instead of hanging. The cast expects the modal
                // window to be a QDialog.
                static_cast<QDialog*>(modal)->done(-1);
            }
        });
    }
};

void PressEscape(QWidget* form)
{
    // A real key press goes to the widget with the focus and moves up to its parents if it is not
    // used there, so the event is sent to that widget and only without one to the form itself.
    QWidget* target = form->focusWidget() ? form->focusWidget() : form;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

}  // namespace

TEST(MessageBoxRules, CaptionsByKind)
{
    const std::pair<TMsgDlgType, QString> cases[] = {
        {mtWarning, "Warning"},         {mtError, "Error"},      {mtInformation, "Information"},
        {mtConfirmation, "Confirm"},    {mtCustom, "Zoetrix"},
    };
    for (const auto& [kind, caption] : cases)
        EXPECT_EQ(KindCaption(kind), caption) << int(kind);
}

TEST(MessageBoxRules, ButtonsCaptionsNamesAndResults)
{
    // The results do not follow the order of the buttons, and callers compare them as numbers, so
    // they are spelled out here. Help has 0 because pressing it does not end the box.
    struct Case {
        TMsgDlgBtn button;
        QString caption, name;
        int result;
    };
    const Case cases[] = {
        {mbYes, "&Yes", "Yes", 6},          {mbNo, "&No", "No", 7},
        {mbOK, "OK", "OK", 1},              {mbCancel, "Cancel", "Cancel", 2},
        {mbAbort, "&Abort", "Abort", 3},    {mbRetry, "&Retry", "Retry", 4},
        {mbIgnore, "&Ignore", "Ignore", 5}, {mbAll, "&All", "All", 8},
        {mbNoToAll, "N&o to All", "NoToAll", 9}, {mbYesToAll, "Yes to &All", "YesToAll", 10},
        {mbHelp, "&Help", "Help", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonCaption(c.button), c.caption);
        EXPECT_EQ(ButtonName(c.button), c.name);
        EXPECT_EQ(ButtonResult(c.button), c.result) << c.name.toStdString();
    }
}

TEST(MessageBoxRules, SetsOfTheProgramAndTheirOrder)
{
    // The sets are bit masks: OK is 4, Cancel 8 and Retry 32, so OK with Cancel gives 12 and OK
    // with Retry gives 36.
    EXPECT_EQ(mbOKOnly, 4);
    EXPECT_EQ(mbYesNo, 3);
    EXPECT_EQ(mbOKCancel, 12);
    EXPECT_EQ(mbOKRetry, 36);
    EXPECT_EQ(ButtonOrder(mbOKRetry), (QList<TMsgDlgBtn>{mbOK, mbRetry}));
    // The order comes from the button kinds and not from the order in which the caller lists them.
    EXPECT_EQ(ButtonOrder(ButtonSet({mbHelp, mbCancel, mbYes})), (QList<TMsgDlgBtn>{mbYes, mbCancel, mbHelp}));
    EXPECT_EQ(ButtonOrder(0xFFFF).size(), ButtonKindCount);  // bits past Help are no buttons
    EXPECT_TRUE(ButtonOrder(0).isEmpty());
}

TEST(MessageBoxRules, DefaultAndCancelButtons)
{
    struct Case {
        TMsgDlgButtons set;
        std::optional<TMsgDlgBtn> defaultButton, cancelButton;
    };
    // OK is the default button and Yes takes its place when there is no OK. Escape goes to Cancel
    // before No, and to OK when the set has neither. A set such as Abort, Retry and Ignore has no
    // button for either role.
    const Case cases[] = {
        {mbOKOnly, mbOK, mbOK},
        {mbYesNo, mbYes, mbNo},
        {mbOKCancel, mbOK, mbCancel},
        {mbOKRetry, mbOK, mbOK},
        {ButtonSet({mbYes, mbNo, mbCancel}), mbYes, mbCancel},
        {ButtonSet({mbAbort, mbRetry, mbIgnore}), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultButton(c.set), c.defaultButton) << c.set;
        EXPECT_EQ(CancelButton(c.set), c.cancelButton) << c.set;
    }
    // Takes no set: closing by the title bar counts as Cancel even for a box without a Cancel
    // button.
    EXPECT_EQ(CloseResult(), mrCancel);
}

TEST(MessageBoxRules, OnlyTheDisplayTurnsCarriageReturnsIntoLineBreaks)
{
    // A carriage return and a line feed next to each other make one break in either order, while
    // two equal characters make two. "a\r\n\rb" therefore has one pair and one single character,
    // two breaks in all.
    const std::pair<QString, QString> cases[] = {
        {"plain", "plain"},
        {"a.\rb", "a.\nb"},
        {"a\n\rb", "a\nb"},
        {"a\r\nb", "a\nb"},
        {"a\r\rb", "a\n\nb"},
        {"a\n\nb", "a\n\nb"},
        {"a\r\n\rb", "a\n\nb"},
        {"end\r", "end\n"},
    };
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(DisplayText(raw), shown) << raw.toStdString();
}

TEST(MessageBoxRules, PositionAtXYOrCentred)
{
    // The screen starts at x = 100 to show which values depend on its origin. Centred, x is 100 +
    // (1000 - 200) / 2 = 500 and y is (800 - 100) / 2 = 350. A negative coordinate centres its own
    // axis only, 0 is a real position, and a given coordinate is used as it is, without adding the
    // origin.
    const QRect screen(100, 0, 1000, 800);
    const QSize box(200, 100);
    EXPECT_EQ(BoxPosition(box, screen, -1, -1), QPoint(500, 350));
    EXPECT_EQ(BoxPosition(box, screen, 0, 0), QPoint(0, 0));
    EXPECT_EQ(BoxPosition(box, screen, 30, -1), QPoint(30, 350));
    EXPECT_EQ(BoxPosition(box, screen, -5, 40), QPoint(500, 40));
    EXPECT_EQ(WrapWidth(screen), 500);
}

TEST(MessageBoxForm, BuildsCaptionButtonsInSetOrderAndDefault)
{
    // The caller owns the returned form. The buttons are passed out of order on purpose, so that
    // the order seen below can only come from the box itself.
    std::unique_ptr<TMessageForm> form(
        CreateMessageDialog("Delete?", mtConfirmation, ButtonSet({mbHelp, mbNo, mbCancel, mbYes, mbOK})));
    // The form is not shown, so the layout has to be run by hand before the positions of the
    // buttons mean anything.
    form->adjustSize();
    EXPECT_EQ(form->windowTitle(), "Confirm");
    const QList<QPushButton*> buttons = ButtonsLeftToRight(form.get());
    EXPECT_EQ(Names(buttons), (QStringList{"Yes", "No", "OK", "Cancel", "Help"}));
    QStringList captions;
    for (const QPushButton* b : buttons)
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"&Yes", "&No", "OK", "Cancel", "&Help"}));
    // The set holds both OK and Yes; OK wins although Yes stands further left.
    EXPECT_TRUE(form->findChild<QPushButton*>("OK")->isDefault());
    EXPECT_FALSE(form->findChild<QPushButton*>("Yes")->isDefault());
    EXPECT_NE(form->findChild<QLabel*>("Image"), nullptr);
    EXPECT_EQ(form->isVisible(), false);
}

TEST(MessageBoxForm, CustomKindHasNoIconAndYesIsDefaultWithoutOK)
{
    std::unique_ptr<TMessageForm> custom(CreateMessageDialog("Hi", mtCustom, mbOKOnly));
    EXPECT_EQ(custom->windowTitle(), "Zoetrix");
    EXPECT_EQ(custom->findChild<QLabel*>("Image"), nullptr);

    std::unique_ptr<TMessageForm> question(CreateMessageDialog("Sure?", mtConfirmation, mbYesNo));
    EXPECT_TRUE(question->findChild<QPushButton*>("Yes")->isDefault());
}

TEST(MessageBoxForm, TextWrapsAtHalfTheScreenAndShowsLineBreaks)
{
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QString longText;
    // Sixty words of five characters make 300 characters. The height of more than two lines shows
    // that the text was wrapped and not merely cut off at the width limit.
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    std::unique_ptr<TMessageForm> form(CreateMessageDialog(longText, mtWarning, mbOKOnly));
    auto* label = form->findChild<QLabel*>("Message");
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->width(), half);
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
    // As rich text, a message that contains something like "<b>" would lose those characters; the
    // second box shows that they stay as typed.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);

    std::unique_ptr<TMessageForm> broken(CreateMessageDialog("one\n\rtwo<b>", mtWarning, mbOKOnly));
    EXPECT_EQ(broken->findChild<QLabel*>("Message")->text(), "one\ntwo<b>");
}

TEST_F(ShownDialogs, PublishedOnlyWhileOpenAndAnsweredByTheButtonPressed)
{
    // Escape and the title bar are separate actions because they answer differently: for Yes and
    // No, Escape presses No and returns 7, while the title bar returns 2, the Cancel result.
    enum Action { ClickYes, ClickNo, ClickOK, ClickRetry, Escape, CloseByTitleBar };
    struct Case {
        TMsgDlgButtons set;
        Action action;
        int result;
    };
    const Case cases[] = {
        {mbYesNo, ClickYes, 6},  {mbYesNo, ClickNo, 7},        {mbYesNo, Escape, 7},
        {mbYesNo, CloseByTitleBar, 2}, {mbOKRetry, ClickRetry, 4}, {mbOKRetry, Escape, 1},
        {mbOKCancel, Escape, 2}, {mbOKOnly, ClickOK, 1},       {mbOKOnly, CloseByTitleBar, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " action " << c.action);
        EXPECT_EQ(model::startup().MessageForm(), nullptr);
        // Shows that the action really ran. Without it, a box answered without being opened could
        // still return the expected result. An assertion that fails inside the lambda leaves only
        // the lambda.
        bool sawBox = false;
        // Capturing by reference works because MessageDlgWithForm() below does not return until
        // its modal loop has ended, within the same pass of the loop.
        WhileModal([&](QWidget* modal) {
            ASSERT_NE(model::startup().MessageForm(), nullptr);
            EXPECT_EQ(modal, model::startup().MessageForm());
            EXPECT_TRUE(model::startup().MessageForm()->isVisible());
            sawBox = true;
            auto press = [&](const char* name) {
                auto* button = model::startup().MessageForm()->findChild<QPushButton*>(name);
                ASSERT_NE(button, nullptr) << name;
                button->click();
            };
            switch (c.action) {
            case ClickYes: press("Yes"); break;
            case ClickNo: press("No"); break;
            case ClickOK: press("OK"); break;
            case ClickRetry: press("Retry"); break;
            case Escape: PressEscape(model::startup().MessageForm()); break;
            case CloseByTitleBar: model::startup().MessageForm()->close(); break;
            }
        });
        EXPECT_EQ(MessageDlgWithForm("Overwrite the file?", mtConfirmation, c.set, model::PublishMessageForm, 0),
                  c.result);
        EXPECT_TRUE(sawBox);
        // The published pointer has to be cleared before the call returns, or other code would
        // find a form that is no longer open.
        EXPECT_EQ(model::startup().MessageForm(), nullptr);
    }
}

TEST_F(ShownDialogs, HelpDoesNotCloseAndEscapeWithoutCancelButtonDoesNothing)
{
    WhileModal([](QWidget* modal) {
        auto* form = static_cast<TMessageForm*>(modal);
        // Neither Help nor Escape may close this box, since the set has no button for Escape to
        // press. Ignore ends it, and the result of Ignore shows that the earlier input left no
        // answer behind.
        form->findChild<QPushButton*>("Help")->click();
        PressEscape(form);
        EXPECT_TRUE(form->isVisible());
        form->findChild<QPushButton*>("Ignore")->click();
    });
    EXPECT_EQ(MessageDlg("Disk error", mtError, ButtonSet({mbAbort, mbRetry, mbIgnore, mbHelp}), 0), mrIgnore);
}

TEST_F(ShownDialogs, PlacedAtXYAndShowMessageIsACustomOKBox)
{
    WhileModal([](QWidget* modal) {
        EXPECT_EQ(modal->pos(), QPoint(40, 30));
        EXPECT_EQ(modal->windowTitle(), "Zoetrix");
        EXPECT_EQ(Names(modal->findChildren<QPushButton*>()), QStringList{"OK"});
        PressEscape(modal);
    });
    ShowMessagePos("Done.", 40, 30);

    WhileModal([](QWidget* modal) {
        const QRect screen = modal->screen()->geometry();
        // Worked out from the size the box has once open, because its size depends on the text and
        // the font.
        EXPECT_EQ(modal->pos(), BoxPosition(modal->size(), screen, -1, -1));
        // Makes sure that the centred position is not just the corner where an unplaced window
        // might appear.
        EXPECT_NE(modal->pos(), QPoint(0, 0));
        static_cast<QDialog*>(modal)->done(mrOk);
    });
    ShowMessage("Done.");
}

TEST(MessageBoxResponder, AnsweredBoxIsNeverShownNorPublished)
{
    Responder().SetAnswer("Overwrite", mbNo);
    bool opened = false;
    // If a modal loop ran, this timer would fire inside it and see the box. If none ran, it fires
    // in processEvents() below, while the local flag it writes to still exists.
    QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != nullptr; });
    EXPECT_EQ(MessageDlgWithForm("Overwrite the file?", mtConfirmation, mbYesNo, model::PublishMessageForm, 0), mrNo);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(model::startup().MessageForm(), nullptr);
    ASSERT_EQ(Responder().AskedBoxes().size(), 1);
    EXPECT_EQ(Responder().AskedBoxes()[0].text, "Overwrite the file?");
}

TEST(MessageBoxResponder, UnexpectedBoxIsReportedAndCancelled)
{
    QStringList reports;
    Responder().SetUnexpected(DialogResponder::Unexpected::FailWithCancel,
                              [&](const QString& what) { reports << what; });
    // An unexpected box returns what Escape would have given: No for Yes and No, and OK for OK and
    // Retry, which has no Cancel.
    EXPECT_EQ(MessageDlgWithForm("Sequence lost: \r\nname: x", mtWarning, mbYesNo, model::PublishMessageForm, 0), mrNo);
    EXPECT_EQ(MessageDlg("Retry?", mtWarning, mbOKRetry, 0), mrOk);
    ShowMessage("Saved.");
    ASSERT_EQ(reports.size(), 3);
    // The report carries the raw message with its control characters written out, so it still
    // tells \r\n from other line breaks, which the text on display does not.
    EXPECT_TRUE(reports[0].contains("Sequence lost: \\r\\nname: x")) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].contains("OK, Retry")) << reports[1].toStdString();
    EXPECT_EQ(model::startup().MessageForm(), nullptr);
}

TEST(FileDialogRules, FilterStringsBecomeNameFilters)
{
    // The text is read in pairs of description and patterns. Semicolons and the spaces around them
    // become single spaces, "*.*" becomes "*" so that names without a dot match too, and an empty
    // description is replaced by the patterns. A pair without patterns is dropped: "A||B|*.b"
    // keeps only B, and "A|*.a|B" only A.
    const std::pair<QString, QStringList> cases[] = {
        {"Audio files|*.wav", {"Audio files (*.wav)"}},
        {"Wave (*.wav)|*.wav|All files (*.*)|*.*", {"Wave (*.wav) (*.wav)", "All files (*.*) (*)"}},
        {"bmp, jpg, tif, tga, png|*.bmp;*.tga;*.jpg;*.jpeg;*.tif;*.tiff; *.png",
         {"bmp, jpg, tif, tga, png (*.bmp *.tga *.jpg *.jpeg *.tif *.tiff *.png)"}},
        {"*.*|*.*", {"*.* (*)"}},
        {"|*.txt", {"*.txt (*.txt)"}},
        {"A|*.a|B", {"A (*.a)"}},
        {"A||B|*.b", {"B (*.b)"}},
        {"Only a description", {}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(NameFilters(filter), expected) << filter.toStdString();
}

TEST(FileDialogRules, ChosenFilterFoundByFullTextOrDescription)
{
    // Indexes start at 1, and 0 means that nothing matched. The dialog may report a filter with or
    // without its patterns, so both forms are accepted, with runs of spaces treated as one.
    // Descriptions are compared whole: "Wave" finds the third filter, not the first, which merely
    // starts with it.
    const QStringList filters = NameFilters("Wave (*.wav)|*.wav|All  files|*.*|Wave|*.wv");
    const std::pair<QString, int> cases[] = {
        {"Wave (*.wav) (*.wav)", 1}, {"Wave (*.wav)", 1}, {"All  files (*)", 2}, {"All files", 2},
        {"Wave", 3}, {"Other", 0}, {"", 0},
    };
    for (const auto& [selected, index] : cases)
        EXPECT_EQ(SelectedFilterIndex(filters, selected), index) << selected.toStdString();
}

TEST(FileDialogRules, DefaultSuffixAndTitle)
{
    // A leading "*." or "." is dropped, and the wildcard "*.*" leaves no suffix to add.
    const std::pair<QString, QString> cases[] = {
        {"*.wav", "wav"}, {".evf", "evf"}, {"kvm", "kvm"}, {"", ""}, {"*.*", ""},
    };
    for (const auto& [ext, suffix] : cases)
        EXPECT_EQ(DefaultSuffix(ext), suffix) << ext.toStdString();
    EXPECT_EQ(FileDialogTitle("", false), "Open");
    EXPECT_EQ(FileDialogTitle("", true), "Save As");
    EXPECT_EQ(FileDialogTitle("Select markers file to import", false), "Select markers file to import");
}

TEST(FileDialogResponder, AnswersByTitlePrefixOrCancels)
{
    TOpenDialog open;
    open.Title = "Select markers file to import";
    open.FileName = "keep.kvm";

    // After a cancel the caller's file name must still be there, because callers may go on using
    // it.
    Responder().SetFileAnswer("Select markers", CancelFile);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "keep.kvm");

    // A new answer for the same prefix decides the next Execute().
    Responder().SetFileAnswer("Select markers", "/p/m.kvm");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/p/m.kvm");
    EXPECT_EQ(open.Files, QStringList{"/p/m.kvm"});

    TSaveDialog save;  // no title: answered as "Save As"
    // Matches because the title is empty and a save dialog then goes by "Save As". With several
    // files FileName is the first one and Files holds the whole list.
    Responder().SetFileAnswer("Save", QStringList{"/p/a.wav", "/p/b.wav"});
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/p/a.wav");
    EXPECT_EQ(save.Files.size(), 2);
    EXPECT_EQ(Responder().AskedFileDialogs(),
              (QStringList{"Select markers file to import", "Select markers file to import", "Save As"}));
}

TEST(FileDialogResponder, UnexpectedFileDialogIsReportedAndCancelled)
{
    QStringList reports;
    Responder().SetUnexpected(DialogResponder::Unexpected::FailWithCancel,
                              [&](const QString& what) { reports << what; });
    TOpenDialog open;
    open.Title = "Import";
    EXPECT_FALSE(open.Execute());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("Import"));
}

TEST_F(ShownDialogs, SaveDialogIsModalToItsOwnerWindow)
{
    QWidget owner;
    owner.show();
    TSaveDialog save;
    // An owner given explicitly becomes the parent, which ties the dialog to that window while it
    // is open.
    save.OwnerWindow = &owner;
    save.Title = "Export";
    save.FileName = "before.avi";
    WhileModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), "Export");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->reject();
    });
    // Rejecting the dialog gives false and leaves the name that was set before.
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, "before.avi");
}

TEST_F(ShownDialogs, OpenDialogWithoutOwnerBelongsToTheActiveWindowAndReturnsTheChoice)
{
    QWidget active;
    active.show();
    // Set by hand instead of waiting for the window system to activate the window; the next line
    // stops the test if that had no effect.
    QApplication::setActiveWindow(&active);
    ASSERT_EQ(QApplication::activeWindow(), &active);
    // The files have to exist, since the dialog is asked to accept existing files only.
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "pics", {"a.png", "b.jpg"});
    TOpenDialog open;
    open.Filter = "PNG|*.png|JPEG|*.jpg;*.jpeg";
    // Counted from 1, so this preselects JPEG. The user's choice is written back the same way,
    // which is why it reads 1 after PNG has been selected.
    open.FilterIndex = 2;
    open.InitialDir = folder;
    open.DefaultExt = "*.jpg";
    open.Options = ofFileMustExist;
    WhileModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &active);
        EXPECT_EQ(dialog->windowTitle(), "Open");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"PNG (*.png)", "JPEG (*.jpg *.jpeg)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "JPEG");  // the patterns are not shown
        EXPECT_EQ(dialog->defaultSuffix(), "jpg");
        // absolutePath() has no slash at the end while the test folder has one, so it is added for
        // the comparison.
        EXPECT_EQ(QDir(dialog->directory()).absolutePath() + "/", folder);
        dialog->selectNameFilter("PNG (*.png)");
        dialog->selectFile(folder + "a.png");
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dialog, "accept");  // as the dialog's own Open button does
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, folder + "a.png");
    EXPECT_EQ(open.Files, QStringList{folder + "a.png"});
    EXPECT_EQ(open.FilterIndex, 1);
}

TEST(FileDialogOwner, OwnerFirstThenModalOrActiveWindowThenMainWindow)
{
    QWidget owner;
    EXPECT_EQ(DialogParent(&owner), &owner);
    // Preconditions: a window left active or modal by another test would become the parent and
    // make the last check fail for an unrelated reason.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(DialogParent(nullptr), nullptr);  // no main window in this test
}

// A file dialog never opens in the folder the program was started from: the caller's folder, the last
// one chosen, the project's, home, whichever exists first.
TEST(FileDialogRules, StartFolderIsTheCallersTheLastChosenTheProjectsOrHome)
{
    const QString given = testkit::MakeFolder(testkit::TestFolder() + "given");
    const QString last = testkit::MakeFolder(testkit::TestFolder() + "last");
    const QString project = testkit::MakeFolder(testkit::TestFolder() + "project");
    // Only named and not created, so it stands for a folder that has disappeared since it was
    // remembered.
    const QString gone = testkit::TestFolder() + "gone/";
    struct Case {
        QString initial, lastUsed, project, expected;
    };
    // An empty or missing folder passes the choice on to the next candidate. In the third case the
    // first two are gone and the project's folder is taken; when nothing is left, the home folder
    // is.
    const Case cases[] = {
        {given, last, project, given},
        {"", last, project, last},
        {gone, gone, project, project},
        {"", "", "", QDir::homePath()},
        {gone, "", gone, QDir::homePath()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(myDialogs::DialogStartFolder(c.initial, c.lastUsed, c.project), c.expected)
            << c.initial.toStdString() << "|" << c.lastUsed.toStdString() << "|" << c.project.toStdString();
}

TEST(FileDialogResponder, TheChosenFilesFolderIsRememberedForTheNextDialog)
{
    Responder().Clear();
    Responder().SetFileAnswer("Open", "/films/walk/track.wav");
    TOpenDialog open;
    ASSERT_TRUE(open.Execute());
    // Worked out from the path of the chosen file and kept with a slash at the end.
    EXPECT_EQ(myDialogs::LastDialogFolder(), "/films/walk/");
    Responder().SetFileAnswer("Open", CancelFile);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(myDialogs::LastDialogFolder(), "/films/walk/") << "a cancelled dialog leaves it";
    Responder().Clear();
}

// A box asked while a stay-on-top window shows (the splash at start-up) comes above it.
TEST_F(ShownDialogs, ABoxComesAboveAWindowThatStaysOnTop)
{
    for (const bool splash : {true, false}) {
        SCOPED_TRACE(splash);
        QWidget onTop(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // The window object exists in both passes and only its visibility differs, so a box that
        // reacted to hidden windows as well would fail the second pass.
        if (splash)
            onTop.show();
        // Starts as the opposite of what is expected, so the test also fails if the action never
        // runs.
        bool boxOnTop = !splash;
        WhileModal([&](QWidget* box) {
            boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            static_cast<QDialog*>(box)->done(mrOk);
        });
        MessageDlg("Cannot read Zoetrix initialization file.", mtError, mbOKOnly, 0);
        EXPECT_EQ(boxOnTop, splash);
    }
}
