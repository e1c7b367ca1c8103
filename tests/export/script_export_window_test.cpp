/*
 * Drives the script export window the way a user would and checks both its controls and the .jsx
 * files it writes. The fixture starts the program and gives it a project, a sequence and a frame
 * folder; each exporting test then sets the frame rows, registers the dialog answers, and goes
 * through Export, which opens the window and presses its button. The result is judged by file
 * names, by bytes, by the messages asked, or by running the script under Node.js and reading back
 * a JSON record. State lives in the program's own model objects, so the folder and rows have to be
 * in place before Export is called.
 */
#include "model/options.h"
#include "export/script_export_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using myDialogs::Responder;

namespace {

// Copies the entries in display order, so comparing with a list checks order and count as well as
// the texts.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Fixture with a running program, one sequence called Walk on video stream 0, a 640 x 480 capture
// size and a base rate of 24. Tests change that state through UseFolder and SetRows before they
// export.
class ScriptExport : public testkit::ProgramFixture {
protected:
    // The program's own window, picked up once StartProgram has run; the fixture only borrows it
    // and never deletes it.
    Tf_exportFX* w = nullptr;
    QString frames;  // the sequence's frame folder, with "/"

    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        // Clearing after the start drops whatever StartProgram left in the responder, so that a
        // test meets only its own answers and messages.
        Responder().Clear();
        w = f_exportFX;
        UseFolder(testkit::TestFolder() + "Walk/");
        testkit::CommitProject(testkit::TestFolder() + "Demo/");
        // The sequence is edited after CommitProject, because the edit works on the current
        // sequence of the project just put in place.
        testkit::EditCurrentSequence([](TSequence& s) {
            s.name = "Walk";
            s.file.Extension = ".png";
        });
        model::display().SetCaptureSize(640, 480);
        model::options().SetFpsBase(24);
    }

    // Makes the folder exist and registers it for video stream 0. The path must end in "/", since
    // tests append file names and subfolder names to it directly.
    void UseFolder(const QString& folder)
    {
        frames = folder;
        QDir().mkpath(frames);
        model::streams().SetCurrentVideoStream(0);
        model::folders().SetVideoFolder(0, frames);
    }

    // Replaces the whole row list, one row per exposed frame. A name followed by "*" holds the
    // picture of the row before for one more frame: "w1.png", "w1.png*" is one picture shown for
    // two frames.
    void SetRows(const QStringList& files)
    {
        xseq::Rows rows;
        for (const QString& f : files)
            rows.push_back(xseq::Row{"", f, false});
        model::frames().SetRows(std::move(rows));
    }

    // Shows the window, sets it up and presses Export, answering the save dialog with target.
    void Export(const QString& target, int mode = 0, const QString& rate = "24")
    {
        // The answer has to be registered before exec, which does not return until the window
        // closes; by then the save dialog has already been asked.
        Responder().SetFileAnswer("Save As", target);
        // The mode is chosen before the rate, because a mode change refills the rate list and
        // selects its first entry. With the order reversed, the rate asked for would be lost
        // whenever the mode changes.
        testkit::AnswerWhenOpen(w, [&] {
            w->cb_pbMode->setCurrentIndex(mode);
            w->cb_fbase->setCurrentText(rate);
            w->b_export->click();
        });
        w->exec();
    }
};

TEST_F(ScriptExport, ControlsFollowThePlaybackMode)
{
    // Right after the start the list holds eleven rates, up to 60. Choosing a mode replaces it:
    // coming back to square pixels below leaves eight rates, ending at 30.
    EXPECT_EQ(Items(w->cb_fbase), QStringList({"12", "12.5", "15", "23.976", "24", "25", "29.97", "30", "50",
                                               "59.94", "60"}));
    EXPECT_EQ(w->cb_fbase->currentIndex(), 0);
    EXPECT_EQ(Items(w->cb_pbMode), QStringList({"HD (square pixels)", "DV PAL", "DV NTSC"}));

    // The base rate is read when the window is shown, so FormShow is called by hand after the
    // option changes; 25 then appears both in the label and as the chosen rate.
    model::options().SetFpsBase(25);
    w->FormShow();
    EXPECT_EQ(w->l_seqFPS->text(), "25");
    EXPECT_EQ(w->cb_fbase->currentText(), "25");
    EXPECT_FALSE(w->cb_169->isEnabled()) << "square pixels have no widescreen variant";

    struct Case {
        int mode;
        QStringList rates;
        bool wideAvailable;
    };
    const Case cases[] = {
        {1, {"25"}, true},
        {2, {"29.97"}, true},
        {0, {"12", "12.5", "15", "23.976", "24", "25", "29.97", "30"}, false},
    };
    // Square pixels come after mode 2, so selecting index 0 is a real change; QComboBox does not
    // signal a change when the index stays as it was.
    for (const Case& c : cases) {
        w->cb_pbMode->setCurrentIndex(c.mode);
        EXPECT_EQ(Items(w->cb_fbase), c.rates) << c.mode;
        EXPECT_EQ(w->cb_fbase->currentIndex(), 0);
        EXPECT_EQ(w->cb_169->isEnabled(), c.wideAvailable) << c.mode;
    }
}

TEST_F(ScriptExport, AllLayersOfAFolderSourceGiveAScriptEach)
{
    model::folders().SetCurrentSequenceFolder(frames);
    // Three subfolders are made but only "Right" turns up as a layer; "@Video_01" and "X-Files"
    // are left out. The sequence folder itself gives "Correct (Left)", and "all layers" heads the
    // list.
    QDir().mkpath(frames + "Right");
    QDir().mkpath(frames + "@Video_01");
    QDir().mkpath(frames + "X-Files");
    f_properties->rb_folder->setChecked(true);
    model::streams().SetCurrentFolderStream(0);
    model::folders().SetStillFolder(0, frames);
    w->FormShow();
    EXPECT_EQ(Items(w->cmb_MEXLayer), QStringList({"all layers", "Correct (Left)", "Right"}));
    EXPECT_TRUE(w->cmb_MEXLayer->isEnabled());

    SetRows({"w1.png", "w2.png"});
    const QString out = testkit::TestFolder() + "out/";
    QDir().mkpath(out);
    // With "all layers" chosen, one save name gives several files: the layer goes in brackets
    // before the extension, so Dem_Walk_F1.jsx becomes Dem_Walk_F1_[Right].jsx and no file keeps
    // the plain name. PAL has a fixed size, so the pictures in the rows need not exist.
    Export(out + "Dem_Walk_F1.jsx", 1, "25");
    EXPECT_EQ(testkit::FilesIn(out), QStringList({"Dem_Walk_F1_[Correct (Left)].jsx", "Dem_Walk_F1_[Right].jsx"}));
    QFile right(out + "Dem_Walk_F1_[Right].jsx");
    ASSERT_TRUE(right.open(QIODevice::ReadOnly));
    // The layer's folder name is joined to the sequence name, Walk and Right giving Walk_Right,
    // which keeps the compositions of the two scripts apart.
    EXPECT_TRUE(right.readAll().contains("var SEQNAME = \"Walk_Right\";"));

    // Back on a video source the layers are gone.
    f_properties->rb_video->setChecked(true);
    // The layer list is rebuilt on showing, so the change of source needs another FormShow before
    // it can be seen.
    w->FormShow();
    EXPECT_EQ(Items(w->cmb_MEXLayer), QStringList({"No HDRI for Video source"}));
    EXPECT_FALSE(w->cmb_MEXLayer->isEnabled());
}

TEST_F(ScriptExport, WritesAPalScriptInCrLfUtf8)
{
    SetRows({"w1.png", "w1.png*", "w2.png"});
    const QString target = testkit::TestFolder() + "out.jsx";
    Export(target, 1, "25");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("        var SEQPA = 1.09;\r\n"));
    EXPECT_TRUE(bytes.contains("        var SEQW = 720;\r\n        var SEQH = 576;\r\n"));
    // Rows become runs of start and length, counted from 0 and written last run first: w2.png
    // starts at frame 2 for 1 frame, w1.png at 0 for 2 because its starred row extends it.
    EXPECT_TRUE(bytes.contains("addXFrames(srcPath + \"w2.png\", 2, 1);\r\naddXFrames(srcPath + \"w1.png\", 0, 2);"));
    // An empty line in CR LF form reads "\n\r\n", so two line feeds stand side by side only where
    // a bare one follows another.
    EXPECT_FALSE(bytes.contains("\n\n")) << "every line ends in CR LF";
    EXPECT_FALSE(model::busy().LongOperationRunning());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ScriptExport, RefusalsLeaveNoFileAndGiveTheProgramBack)
{
    // The registered text may be just the beginning of a message, as the longer texts compared
    // with startsWith below show.
    Responder().SetAnswer("The X-Sequence has no frames to export.", myDialogs::mbOK);
    Responder().SetAnswer("The size of the first frame is unknown", myDialogs::mbOK);
    const QString target = testkit::TestFolder() + "refused.jsx";
    SetRows({});
    Export(target);
    SetRows({"missing.png"});
    Export(target, 0);  // square pixels take the size of a first picture that is not there
    Responder().SetAnswer("The script could not be saved", myDialogs::mbOK);
    const QString unwritable = testkit::TestFolder() + "no such folder/x.jsx";
    // PAL needs no picture to learn its size, so this export gets past the size check that stopped
    // the one before and fails only on writing into a folder that does not exist.
    Export(unwritable, 1, "25");
    const QStringList asked = testkit::AskedTexts();
    // The count is asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], "The X-Sequence has no frames to export.");
    EXPECT_TRUE(asked[1].startsWith("The size of the first frame is unknown")) << asked[1].toStdString();
    EXPECT_TRUE(asked[2].startsWith("The script could not be saved: " + unwritable)) << asked[2].toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_FALSE(model::busy().LongOperationRunning());
}

// The written script run by Node.js against a recording stand-in of the compositing program.
QJsonObject RunScript(const QString& script)
{
    QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        node = QStandardPaths::findExecutable("nodejs");
    EXPECT_FALSE(node.isEmpty()) << "Node.js (package nodejs) is needed, scripts/setup.sh installs it";
    // A googletest ASSERT returns without a value and cannot be used in a function with a result,
    // so the expectation is followed by an explicit return of an empty object.
    if (node.isEmpty())
        return {};
    QProcess run;
    // QProcess hands the arguments over as a list without a shell, so spaces, quotes and line
    // breaks in a path arrive unchanged.
    run.start(node, {QString(ZOETRIX_TESTS_DIR) + "/export/jsx_stub.js", script});
    EXPECT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QJsonParseError error;
    // Standard output must hold one JSON document and nothing else. If it does not parse, the
    // object returned is empty and the caller stops at its check for one composition.
    const QJsonDocument doc = QJsonDocument::fromJson(run.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

TEST_F(ScriptExport, TheScriptBuildsTheCompositionInTheCompositingProgram)
{
    struct Case {
        QString folderName, sequenceName;
    };
    // Quotes, line breaks and a backslash would end or alter a JavaScript string if written raw.
    // Each case therefore goes through a real interpreter and has to come back as the same text.
    const Case cases[] = {
        {"Walk", "Walk"},
        {"a\"b", "say \"cut\""},
        {"line\nbreak", "two\r\nlines \\ end"},
    };
    for (const Case& c : cases) {
        UseFolder(testkit::TestFolder() + c.folderName + "/");
        model::project().SetSequenceName(c.sequenceName);
        // Only f1.png exists on disk. Its 64 x 48 pixels become the composition's size, which
        // shows that the 640 x 480 capture size is not used and that the later pictures are not
        // needed.
        testkit::WritePicture(frames + "f1.png", testkit::SolidImage(64, 48, Qt::red));
        SetRows({"f1.png", "f1.png*", "f1.png*", "f2.png", "f3.png", "f3.png*"});
        const QString target = testkit::TestFolder() + "comp.jsx";
        // The script of the previous case is removed first; otherwise a failed export would pass
        // the existence check with the old file.
        QFile::remove(target);
        Export(target, 0, "12.5");
        ASSERT_TRUE(QFile::exists(target)) << c.folderName.toStdString();

        const QJsonObject record = RunScript(target);
        const QJsonArray comps = record["comps"].toArray();
        ASSERT_EQ(comps.size(), 1) << c.folderName.toStdString();
        const QJsonObject comp = comps[0].toObject();
        EXPECT_EQ(comp["name"].toString(), c.sequenceName);
        EXPECT_EQ(comp["width"].toInt(), 64);
        EXPECT_EQ(comp["height"].toInt(), 48);
        EXPECT_EQ(comp["pixelAspect"].toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(comp["frameRate"].toDouble(), 12.5);
        // Six rows at 12.5 frames a second last 0.48 s. The tolerance allows for rounding in the
        // script's own division.
        EXPECT_NEAR(comp["duration"].toDouble(), 6 / 12.5, 1e-9);
        EXPECT_EQ(record["folders"].toArray().at(0).toObject()["name"].toString(), c.sequenceName);
        EXPECT_TRUE(record["alerts"].toArray().isEmpty());

        struct Layer {
            QString file;
            int start, length;
        };
        // Added last run first, as the script lists them.
        const Layer expected[] = {{"f3.png", 4, 2}, {"f2.png", 3, 1}, {"f1.png", 0, 3}};
        const QJsonArray layers = comp["layers"].toArray();
        ASSERT_EQ(layers.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject layer = layers[i].toObject();
            EXPECT_EQ(layer["source"].toString(), frames + expected[i].file) << i;
            EXPECT_EQ(layer["folder"].toString(), c.sequenceName);
            // Times are in seconds, so multiplying by the rate gives frames back: f3.png starts at
            // 0.32 s, frame 4, and ends at 0.48 s, which leaves a length of 2 frames.
            EXPECT_NEAR(layer["startTime"].toDouble() * 12.5, expected[i].start, 1e-9) << i;
            EXPECT_NEAR((layer["outPoint"].toDouble() - layer["startTime"].toDouble()) * 12.5, expected[i].length,
                        1e-9)
                << i;
        }
    }
}

}  // namespace
