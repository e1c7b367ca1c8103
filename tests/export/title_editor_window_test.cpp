/*
 * Exercises the title editor window inside a started program: its macro list, its preview picture,
 * the state it keeps in Titler.ini, and its template and background dialogs. Tests either go
 * through Edit, which opens the window, works in it and closes it with OK, or call the window's
 * handlers directly. The preview is read pixel by pixel from i_mixer, and saved state is checked
 * in the ini file or by opening the editor again. Dialog answers must be registered before the
 * handler that asks for them runs.
 */
#include "export/title_editor_window.h"

#include "core/dialog_responder.h"
#include "core/ini_file.h"
#include "core/text_file.h"
#include "export/title_slate.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>

using myDialogs::Responder;

namespace {

// Fixture with a running program and an emptied responder, holding the editor that the program
// itself created.
class TitleEditor : public testkit::ProgramFixture {
protected:
    Tf_titler* w = nullptr;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        Responder().Clear();
        w = f_titler;
    }

    // Built anew on each call from the program folder, which is known only once the program has
    // started.
    static QString Ini() { return model::startup().ProgramFolder() + "Titler.ini"; }

    // Shows the editor, runs work in it and closes it with OK.
    void Edit(const std::function<void()>& work)
    {
        // The work is queued before exec, because exec blocks until OK closes the window; code
        // after an Edit call can therefore rely on the state having been saved.
        testkit::AnswerWhenOpen(w, [&] {
            work();
            w->b_ok->click();
        });
        w->exec();
    }
};

TEST_F(TitleEditor, StartsWithTheMacroListAndABlackWidePicture)
{
    ASSERT_EQ(w->lv_macros->topLevelItemCount(), 22);
    EXPECT_EQ(w->lv_macros->topLevelItem(0)->text(0), "%amt");
    EXPECT_EQ(w->lv_macros->topLevelItem(21)->text(0), "%var");
    EXPECT_EQ(w->lv_macros->topLevelItem(9)->text(1), "project name");
    // A dash stands in each row until SetMacroValues puts real values there.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(w->lv_macros->topLevelItem(i)->text(2), "-");
    EXPECT_EQ(w->i_mixer.size(), QSize(1023, 576));
    EXPECT_EQ(w->i_mixer.pixel(500, 300), qRgb(0, 0, 0));

    TTitler t;
    t.prj = "Test";
    w->SetMacroValues(t);
    EXPECT_EQ(w->lv_macros->topLevelItem(9)->text(2), "Test");
    // Expansion uses the values now in the list and ends the macro at the "!", which is kept as
    // ordinary text.
    EXPECT_EQ(w->ExpandMacros("%prj!"), "Test!");
}

TEST_F(TitleEditor, KeepsItsStateInTitlerIniWithBarsInLines)
{
    ini_file::IniFile ini;
    ini.writeString("Background", "Filename", "C:\\Zoetrix\\ztx_back.jpg");
    ini.writeString("Last", "header", "Head");
    ini.writeString("Last", "lines", "A|B");
    // The ini is written before the window opens, because the editor takes its content from the
    // file on showing.
    ASSERT_TRUE(ini.save(Ini()).ok);
    Edit([&] {
        EXPECT_EQ(w->e_header->text(), "Head");
        EXPECT_EQ(w->m_title->toPlainText(), "A\nB");
        EXPECT_TRUE(w->Background.isNull()) << "a path of another system counts as missing";
        EXPECT_TRUE(w->ShowGuides);
        // The guide stands 5 percent in from the left edge: 1023 * 0.05 = 51.15, so column 51.
        EXPECT_EQ(w->i_mixer.pixel(51, 300), qRgb(51, 51, 51)) << "guides while editing";
        w->m_title->setPlainText("left | right\nB");
        w->cb_outline->setChecked(true);
    });
    const text_file::ReadResult saved = text_file::Read(Ini());
    // In the file a bar separates lines, so a bar typed within a line is written with a backslash
    // before it: "left | right" and "B" become "left \| right|B".
    EXPECT_TRUE(saved.lines.contains("lines=left \\| right|B")) << saved.lines.join("\n").toStdString();
    EXPECT_TRUE(saved.lines.contains("outline=1"));
    Edit([&] { EXPECT_EQ(w->m_title->toPlainText(), "left | right\nB"); });
}

TEST_F(TitleEditor, AMacroGoesInAtTheCaretAndTheClipboardStays)
{
    QApplication::clipboard()->setText("mine");
    w->m_title->setPlainText("ab");
    QTextCursor caret = w->m_title->textCursor();
    // Position 1 lies between "a" and "b", so an insertion at either end of the text would give a
    // different result from "a%prjb".
    caret.setPosition(1);
    w->m_title->setTextCursor(caret);
    w->lv_macrosDblClick(w->lv_macros->topLevelItem(9));
    EXPECT_EQ(w->m_title->toPlainText(), "a%prjb");
    EXPECT_EQ(QApplication::clipboard()->text(), "mine");
}

TEST_F(TitleEditor, ABackgroundIsTakenOnlyWhenItLoads)
{
    const QString good = testkit::TestFolder() + "back.png";
    testkit::WritePicture(good, testkit::SolidImage(32, 18, QColor(0, 0, 255)));
    const QString damaged = testkit::TestFolder() + "damaged.png";
    testkit::WriteFile(damaged, "\x89PNG not really");
    Responder().SetAnswer("The background picture cannot be loaded.", myDialogs::mbOK);

    Responder().SetFileAnswer("Open", good);
    w->b_backgroundClick();
    EXPECT_EQ(w->BackgroundFile, good);
    EXPECT_EQ(w->i_mixer.pixel(5, 5), qRgb(0, 0, 255));
    ini_file::IniFile ini;
    ASSERT_TRUE(ini.load(Ini()));
    // The choice reaches the ini file from the click itself; OK was never pressed here.
    EXPECT_EQ(ini.readString("Background", "Filename"), good) << "written at once";

    Responder().SetFileAnswer("Open", damaged);
    w->b_backgroundClick();
    // One message in total: the good picture raised none and the damaged one raised one. The
    // earlier background stays in the field and in the preview.
    EXPECT_EQ(testkit::AskedTexts().size(), 1);
    EXPECT_EQ(w->BackgroundFile, good);
    EXPECT_EQ(w->i_mixer.pixel(5, 5), qRgb(0, 0, 255));

    w->cb_outline->setChecked(true);
    w->b_clearBGClick();
    EXPECT_TRUE(w->BackgroundFile.isEmpty());
    // Clearing the background also switches the outline off, which is why it is switched on just
    // before.
    EXPECT_FALSE(w->cb_outline->isChecked());
    EXPECT_EQ(w->i_mixer.pixel(5, 5), qRgb(0, 0, 0));
}

// A template naming a device as its background loads without it, and reads nothing of the device.
TEST_F(TitleEditor, ATemplateNamingADeviceLoadsWithoutABackground)
{
    testkit::WriteFile(Ini(), "[Background]\r\nFilename=/dev/zero\r\n[Last]\r\nheader=H\r\n");
    w->LoadLastTemplate();
    // The name read from the template is kept even though no picture comes of it; the empty
    // Background is what leaves the preview black.
    EXPECT_EQ(w->BackgroundFile, "/dev/zero");
    EXPECT_TRUE(w->Background.isNull());
    EXPECT_EQ(w->i_mixer.pixel(5, 5), qRgb(0, 0, 0));
}

TEST_F(TitleEditor, TemplatesAreSavedAndLoadedAndAForeignFileChangesNothing)
{
    w->e_header->setText("Saved header");
    w->m_title->setPlainText("one\ntwo");
    const QString named = Tf_titler::TemplateFolder() + "intro.ini";
    Responder().SetFileAnswer("Save As", named);
    w->b_saveTemplateClick();
    ASSERT_TRUE(QFile::exists(named));

    // Changing the header after saving lets both loads be told apart: a refused file leaves
    // "Changed", the saved template brings "Saved header" back.
    w->e_header->setText("Changed");
    const QString foreign = testkit::TestFolder() + "foreign.ini";
    testkit::WriteFile(foreign, "[Something]\nelse=1\n");
    Responder().SetAnswer("This file holds no title template: ", myDialogs::mbOK);
    Responder().SetFileAnswer("Open", foreign);
    w->b_loadTemplateClick();
    EXPECT_EQ(w->e_header->text(), "Changed");
    EXPECT_EQ(testkit::AskedTexts(), QStringList({"This file holds no title template: " + foreign}));

    Responder().SetFileAnswer("Open", named);
    w->b_loadTemplateClick();
    EXPECT_EQ(w->e_header->text(), "Saved header");
    EXPECT_EQ(w->m_title->toPlainText(), "one\ntwo");
    // Loading puts the caret at the start, so a macro inserted next goes before the first line.
    EXPECT_EQ(w->m_title->textCursor().position(), 0);
}

TEST_F(TitleEditor, TheAspectSetsThePictureWidth)
{
    struct Case {
        double aspect;
        int width;
    };
    // Widths belong to a height of 576 and are cut to whole pixels, not rounded: 1.0 gives exactly
    // 576, while the two fractions end one below 1024 and 768.
    const Case cases[] = {{16.0 / 9.0, 1023}, {double(4) / 3, 767}, {1.0, 576}};
    for (const Case& c : cases) {
        // ApplyAspect takes no argument and works from this field, so the field has to be set
        // first.
        w->FrameAspect = c.aspect;
        w->ApplyAspect();
        EXPECT_EQ(w->i_mixer.size(), QSize(c.width, 576)) << c.aspect;
    }
}

}  // namespace
