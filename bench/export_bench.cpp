// An export of 250 full-HD JPEG frames, transformed at their own size, to an MJPEG AVI with the sound track
// (through the export window, as a user starts it) and to PNG files. The frames and the track are written
// into export_bench_data/ beside this program; export_bench.ref.sh runs the ffmpeg command line on the
// same files.
#include "app/forms.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/my_dialogs.h"
#include "core/startup_rules.h"
#include "export/avi_sink.h"
#include "export/export_run.h"
#include "export/export_window.h"
#include "model/audio.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "project/persistence_window.h"
#include "project/settings_window.h"
#include "timeline/audio_track_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <chrono>

#include <algorithm>
#include <cmath>

namespace {

// The length of the sound track and the frame counts checked after an export derive from this.
// Pictures and sound already on disk are reused, so after changing this, the size or the drawing,
// delete the data folder.
constexpr int kFrames = 250;
constexpr int kWidth = 1920, kHeight = 1080;

// Needs the application object, since Qt works out the program's directory from it; call it only
// after main has made one.
QString DataFolder() { return QCoreApplication::applicationDirPath() + "/export_bench_data/"; }

// Smooth shapes with fine grain that move from frame to frame, as in a photographed sequence.
QImage MakeFrame(int n)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        // RGB32 holds one 32-bit value per pixel, which is what allows the cast to QRgb.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double fy = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const double fx = double(x) / kWidth;
            // Hashes the position into noise that is the same on every run; the unsigned products
            // wrap on purpose. The row enters as y + n, so row 10 of frame 5 has the grain of row
            // 11 of frame 4, and the grain climbs one row per frame.
            quint32 h = quint32(x) * 2654435761u ^ quint32(y + n) * 40503u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            // Five bits give 0 to 31, so the grain runs from -16 to 15.
            const int grain = int((h >> 24) & 0x1F) - 16;
            const double wave = std::sin(fx * 17.0 + n * 0.05 + std::cos(fy * 9.0) * 2.0) * 60.0;
            // The wave lies within -60 to 60 and is scaled by fy, so in this channel it vanishes
            // at the top row and is strongest at the bottom.
            const int v = std::clamp(int(120 + wave * fy + grain), 0, 255);
            // Blue runs against red: v = 0 gives 200 and v = 255 gives 200 - 127 = 73.
            line[x] = qRgb(v, std::clamp(int(90 + wave) + grain, 0, 255), std::clamp(200 - v / 2, 0, 255));
        }
    }
    return picture;
}

QStringList Frames()
{
    // The lambda runs once per process; later calls return the same list without touching the
    // disk.
    static const QStringList list = [] {
        const QString folder = DataFolder() + "frames/";
        QDir().mkpath(folder);
        QStringList names;
        for (int i = 1; i <= kFrames; ++i) {
            // Names run from f0001.jpg to f0250.jpg and are listed without their folder, which
            // Job() gives separately as sourceFolder.
            const QString name = QString("f%1.jpg").arg(i, 4, 10, QChar('0'));
            if (!QFileInfo::exists(folder + name)) {
                ImageFileIO::JpegQuality = 90;
                if (!ImageFileIO::SaveImageFile(MakeFrame(i), folder + name).ok())
                    qFatal("cannot write %s", qPrintable(folder + name));
            }
            names << name;
        }
        return names;
    }();
    return list;
}

exportrun::ExportJob Job(const QString& format, const QString& chosenName)
{
    exportrun::ExportJob job;
    job.frameList = Frames();
    job.sourceFolder = DataFolder() + "frames/";
    job.sourceExt = ".jpg";
    job.sourceWidth = job.width = kWidth;
    job.sourceHeight = job.height = kHeight;
    // The cast keeps the fraction: 1920 / 1080 is about 1.78, where integer division would give 1.
    job.aspect = double(kWidth) / kHeight;
    job.rseFrom = 1;
    job.rseTo = kFrames;
    job.pass.copyMode = false;
    job.format = format;
    job.fpsText = job.projectFpsText = "25";
    job.chosenName = chosenName;
    job.programFolder = DataFolder();
    // The codec is stored as its position in CodecList(), so it is looked up by name and does not
    // depend on the list's order.
    for (size_t i = 0; i < avisink::CodecList().size(); ++i)
        if (avisink::CodecList()[i].name == "MJPEG")
            job.codec = int(i);
    return job;
}

void Run(benchmark::State& state, const exportrun::ExportJob& job)
{
    exportrun::ExportHost host;
    // Agrees to every question, so files left by an earlier run cannot hold up the export.
    host.confirm = [](const QString&) { return true; };
    for (auto _ : state) {
        const exportrun::ExportResult r = exportrun::RunExport(job, host);
        // The frame count is checked too, so that an export that wrote too few frames is not
        // reported as a fast one.
        if (r.outcome != exportrun::Outcome::Done || r.framesWritten != kFrames) {
            state.SkipWithError(("export failed: " + r.error).toStdString().c_str());
            return;
        }
    }
    // kIsRate divides the total by the measured time: 250 frames in 5 seconds show as 50 frames/s.
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// Ten seconds of 44.1 kHz stereo 16-bit sound, the length of the frames at 25 fps.
QString SoundTrack()
{
    const QString path = DataFolder() + "s.wav";
    if (QFileInfo::exists(path))
        return path;
    const int rate = 44100, seconds = kFrames / 25;
    // Four bytes hold one 16-bit sample for each of two channels, so ten seconds take 44100 * 10 *
    // 4 = 1,764,000 bytes.
    const qint64 bytes = qint64(rate) * seconds * 4;
    QByteArray wav(44 + bytes, 0);
    char* d = wav.data();
    std::memcpy(d, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
    qToLittleEndian<quint32>(quint32(36 + bytes), d + 4);
    std::memcpy(d + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, d + 16);
    qToLittleEndian<quint16>(1, d + 20);
    qToLittleEndian<quint16>(2, d + 22);
    qToLittleEndian<quint32>(rate, d + 24);
    qToLittleEndian<quint32>(rate * 4, d + 28);
    qToLittleEndian<quint16>(4, d + 32);
    qToLittleEndian<quint16>(16, d + 34);
    std::memcpy(d + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(bytes), d + 40);
    // Here i counts single samples, left and right in turn. Halving it as an integer gives both
    // channels the same moment, so samples 0 and 1 are equal, and the tone is 440 Hz on both
    // sides.
    for (qint64 i = 0; i < bytes / 2; ++i)
        qToLittleEndian<qint16>(qint16(8000.0 * std::sin(double(i / 2) * 440.0 * 2 * M_PI / rate)), d + 44 + 2 * i);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The program's windows made as start-up makes them, the frames as the current sequence and the track
// open in the audio window; the export is started from the main menu's command with the export button.
void BM_ExportMjpegAvi(benchmark::State& state)
{
    const QString out = DataFolder() + "avi/";
    QDir().mkpath(out);
    // Registered before the windows are made, so the warning needs no user if it comes up while
    // they are created.
    myDialogs::Responder().SetAnswer(startup::ResolutionWarningText, myDialogs::mbOK);
    startup::CreateProgramWindows();
    model::frames().SetFiles(Frames());
    model::frames().SetFrameListCount(kFrames);
    model::frames().SetSequenceFrameCount(kFrames);
    model::playback().SetFirstFrameNumber(1);
    model::project().Commit(project_place::Of(DataFolder(), "Bench"));
    // This is a copy; the edits below take effect only through SetCurrentSequence.
    TSequence sequence = model::project().CurrentSequence();
    sequence.name = "frames";
    sequence.file.Extension = ".jpg";
    sequence.file.Width = kWidth;
    sequence.file.Height = kHeight;
    model::project().SetCurrentSequence(sequence);
    model::folders().SetVideoFolder(0, DataFolder() + "frames/");
    model::folders().SetCurrentSequenceFolder(model::folders().VideoFolders()[0]);
    f_properties->cb_playbackFPS->setCurrentText("25");
    QDir().mkpath(model::project().ProjectFolder());
    f_io->m_audioscopes = QStringList{SoundTrack()};
    f_audioscope->OpenDialog->FileName = SoundTrack();
    f_audioscope->FileOpenClick();
    // Checked before the export, which would otherwise be timed without its sound.
    if (!model::audio().AudioOpened()) {
        state.SkipWithError("the sound track does not open");
        return;
    }
    QString failure;
    // A zero timer waits for an event loop, so this body is only queued here and runs during the
    // menu command below, with the export window open. It uses locals by reference and must
    // therefore run before this function returns.
    QTimer::singleShot(0, f_expFrames, [&] {
        Tf_expFrames* w = f_expFrames;
        w->rb_transform->click();
        w->cb_presets->setCurrentIndex(0);
        // The lock comes off before the sizes go in, so that neither edit can drive the other.
        w->cb_lockAsp->setChecked(false);
        w->e_tw->setText(QString::number(kWidth));
        w->e_th->setText(QString::number(kHeight));
        w->e_faw->setText("16");
        w->e_fah->setText("9");
        w->cb_formats->setCurrentText("AVI");
        w->rse_blackBefore->setValue(0);
        w->rse_blackAfter->setValue(0);
        // Chosen by position, unlike in Job(), so a new order in the list would select another
        // codec.
        w->cb_aviCompressors->setCurrentIndex(1);  // MJPEG
        w->rse_AVIQ->setValue(100);
        w->cb_playbackFPS->setCurrentText("25");
        w->cb_insertAudio->setChecked(true);
        for (auto _ : state) {
            // Removing the old clip and preparing the file name stay outside the measured time.
            // With the old clip gone, the result can only come from this pass.
            state.PauseTiming();
            QFile::remove(out + "clip.avi");
            myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
            state.ResumeTiming();
            w->b_export->click();
            // Success is read from the label, whose whole text must match, frame count and path
            // included. The answer given was "clip", and the label is expected to name clip.avi.
            // Rewording that message in the window means changing it here too.
            if (w->l_exportEnd->text() != QString("Export finished: %1 frames in %2clip.avi").arg(kFrames).arg(out)) {
                failure = w->l_exportEnd->text();
                break;
            }
        }
        // Reached after a failure as well, so the window is dismissed and the menu command can
        // return.
        w->b_cancel->click();
    });
    Form1->ExportXSequenceasFramesSequence1Click();
    startup::DestroyWindows();
    if (!failure.isNull())
        state.SkipWithError(("export failed: " + failure).toStdString().c_str());
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
// Wall time is used, so work done on threads other than this one counts in the rate.
BENCHMARK(BM_ExportMjpegAvi)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ExportPng(benchmark::State& state)
{
    QDir().mkpath(DataFolder() + "png/");
    // Calls the export directly, without any of the program's windows.
    Run(state, Job("PNG", DataFolder() + "png/clip"));
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The program's own folders and settings in a scratch place, its windows off screen.
    QTemporaryDir home;
    // Set before the application object and the windows exist, so whatever reads these variables
    // from then on finds the scratch folders. The temporary folder is declared first and so is
    // removed last, after the application is gone.
    for (const char* name : {"ZOETRIX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.path() + "/" + name;
        QDir().mkpath(folder);
        // Owner-only access is what Qt expects of XDG_RUNTIME_DIR.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    // A platform already set in the environment wins, which lets the windows be watched on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The test files are made here, after the application object that DataFolder() needs and
    // before any timing starts.
    Frames();
    SoundTrack();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
