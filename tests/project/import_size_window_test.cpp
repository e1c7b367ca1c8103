/*
 * Drives the size dialog for imported pictures while it is open: an action queued before the call
 * sets the controls and presses a button, and the returned rectangle and accepted flag are then
 * compared. The capture size of 720 x 576 fixes the stretch and fitted sizes. Each test has one
 * dialog for all its calls, so a custom size and option chosen in one call are still there in the
 * next.
 */
#include "project/import_size_window.h"

#include "model/display.h"
#include "model/program_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

class ImportSizeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        model::display().SetCaptureSize(720, 576);
    }
    void TearDown() override { ResetProgramState(); }

    // Shows the dialog for a w x h picture; while it is open, act sets its controls and presses a button.
    QRect Ask(int w, int h, std::function<void()> act)
    {
        // The timer has to be queued before the dialog opens, because AskImportSize returns only
        // when the dialog is done; the zero timeout then fires in the dialog's event loop. An act
        // that presses no button would leave the call waiting.
        QTimer::singleShot(0, &dialog, act);
        // None of these start values is an expected result, so a rectangle that was left alone
        // fails the checks.
        QRect rectangle(1, 2, 3, 4);
        dialog.AskImportSize(w, h, rectangle);
        return rectangle;
    }

    Tf_resizer dialog;
};

TEST_F(ImportSizeDialog, OffersTheCaptureAndTheFittedSize)
{
    // The fitted size takes the smaller of two scales. For 1920 x 1080 these are 720/1920 = 0.375
    // and 576/1080 = 0.533, so 0.375 gives 720 x 405; for 1000 x 2000 they are 0.72 and 0.288, so
    // 0.288 gives 288 x 576.
    const struct {
        int w, h;
        const char* resize;
    } cases[] = {
        {1920, 1080, "Resize to: 720 x 405"},
        {1000, 2000, "Resize to: 288 x 576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resize);
        QString shownTitle, shownStretch, shownResize, shownOrigin;
        const QRect answer = Ask(c.w, c.h, [&] {
            shownTitle = dialog.l_title->text();
            shownStretch = dialog.rb_stretch->text();
            shownResize = dialog.rb_resize->text();
            shownOrigin = dialog.l_originSize->text();
            dialog.rb_resize->setChecked(true);
            dialog.Button1->click();
        });
        EXPECT_EQ(S(shownTitle), "Imported file has different image size.\n\rPlease select resize option.");
        EXPECT_EQ(S(shownStretch), "Stretch to: 720 x 576");
        EXPECT_EQ(S(shownResize), c.resize);
        EXPECT_EQ(S(shownOrigin), S(QString("%1 x %2").arg(c.w).arg(c.h)));
        EXPECT_TRUE(dialog.ResizerAccepted());
        // The prefix "Resize to: " is 11 characters long, so what is left is the bare size, which
        // must match the rectangle returned.
        EXPECT_EQ(S(dialog.rb_resize->text().mid(11)), S(QString("%1 x %2").arg(answer.width()).arg(answer.height())));
        EXPECT_EQ(answer.topLeft(), QPoint(0, 0));
    }
}

TEST_F(ImportSizeDialog, EachOptionGivesItsSizeAndCancelGivesNone)
{
    const struct {
        const char* label;
        std::function<void(Tf_resizer&)> choose;
        QSize expected;
    } cases[] = {
        {"stretch", [](Tf_resizer& d) { d.rb_stretch->setChecked(true); }, {720, 576}},
        {"no change", [](Tf_resizer& d) { d.rb_orig->setChecked(true); }, {320, 240}},
        {"custom",
         [](Tf_resizer& d) {
             // With the lock on, each value would pull the other along: 500 would set the height
             // to 375, and 100 would then set the width to 133.
             d.cb_LockAsp->setChecked(false);
             d.rse_bcw->setValue(500);
             d.rse_bch->setValue(100);
         },
         {500, 100}},
        {"custom without height",
         [](Tf_resizer& d) {
             d.cb_LockAsp->setChecked(false);
             // A custom height of 0 gives the capture size instead of a picture without height.
             d.rse_bch->setValue(0);
         },
         {720, 576}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QRect answer = Ask(320, 240, [&] {
            c.choose(dialog);
            dialog.Button1->click();
        });
        EXPECT_TRUE(dialog.ResizerAccepted());
        EXPECT_EQ(answer, QRect(QPoint(0, 0), c.expected));
    }
    const QRect cancelled = Ask(320, 240, [&] { dialog.Button2->click(); });
    EXPECT_FALSE(dialog.ResizerAccepted());
    EXPECT_EQ(cancelled.size(), QSize(0, 0));
}

TEST_F(ImportSizeDialog, LockedCustomSizeKeepsItsAspectAndIsOfferedAgain)
{
    // The first call starts the custom size at the picture's: 400 x 200, aspect 2.0.
    QRect answer = Ask(400, 200, [&] {
        EXPECT_TRUE(dialog.rb_stretch->isChecked()) << "typing nothing checks nothing";
        dialog.rse_bcw->setValue(300);
        EXPECT_EQ(dialog.rse_bch->value(), 150);
        EXPECT_TRUE(dialog.rb_custom->isChecked());
        dialog.rse_bch->setValue(100);
        EXPECT_EQ(dialog.rse_bcw->value(), 200);
        dialog.Button1->click();
    });
    EXPECT_EQ(answer.size(), QSize(200, 100));

    // The next call offers the same custom size and option; unlocking and relocking takes the new aspect.
    answer = Ask(640, 480, [&] {
        EXPECT_TRUE(dialog.rb_custom->isChecked());
        EXPECT_EQ(dialog.rse_bcw->value(), 200);
        EXPECT_EQ(dialog.rse_bch->value(), 100);
        dialog.cb_LockAsp->click();
        dialog.rse_bch->setValue(50);
        EXPECT_EQ(dialog.rse_bcw->value(), 200) << "unlocked";
        // Relocking takes the aspect from the values shown, 200 / 50 = 4.0, so the width of 400
        // gives height 100 and not the 200 of the old aspect.
        dialog.cb_LockAsp->click();
        dialog.rse_bcw->setValue(400);
        EXPECT_EQ(dialog.rse_bch->value(), 100) << "locked at 4.0";
        dialog.Button1->click();
    });
    EXPECT_EQ(answer.size(), QSize(400, 100));
}

}  // namespace
