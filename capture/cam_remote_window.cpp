#include "capture/cam_remote_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "capture/test_shots.h"
#include "capture/watch_folder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/program_state.h"
#include "core/text_file.h"
#include "platform/delay.h"
#include "project/persistence_window.h"
#include "project/project_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString TestShotsFolder() { return QDir(ProjectFolder).filePath("@TestShots") + "/"; }

}  // namespace

Tf_camRemote::Tf_camRemote(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_camRemote");
    kvo_ts = new TListView(testshots::Captions(), this);
    kvo_ts->setObjectName("kvo_ts");
    kvo_ts->setToolTip("Double Click to load the image into Preview window");
    const QList<int> widths = testshots::Widths();
    for (int c = 0; c < int(widths.size()); ++c)
        kvo_ts->setColumnWidth(c, widths[c]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kvo_ts);
    cb_showzoom = new QCheckBox(this);
    cb_showzoom->setObjectName("cb_showzoom");
    cb_showzoom->hide();
    cb_showDOF = new QCheckBox(this);
    cb_showDOF->setObjectName("cb_showDOF");
    cb_showDOF->hide();
}

bool Tf_camRemote::EndMultiExposure(bool Ask)
{
    return false;
}

// Live view comes with the camera session.
void Tf_camRemote::StopEVF() {}
void Tf_camRemote::StartEVF() {}
void Tf_camRemote::SelectCamera(int) {}
void Tf_camRemote::RefreshCameraProperties() {}
void Tf_camRemote::HighlightAutoWB() {}
void Tf_camRemote::SpeedButton2Click() {}
void Tf_camRemote::PauseEVF() {}
void Tf_camRemote::ResumeEVF() {}

void Tf_camRemote::b_resetClick() {}
void Tf_camRemote::LoadTestShots()
{
    kvo_ts->clearRows();
    const auto file = text_file::Read(TestShotsFolder() + "testshots.inf");
    if (file.ok)
        if (const std::optional<testshots::Table> table = testshots::Read(file.lines))
            for (int r = 0; r < int(table->rows.size()); ++r) {
                const QStringList& cells = table->rows[r];
                kvo_ts->addRow(cells.value(0), table->images[r], cells.mid(1));
            }
    DrawTestShotStrip();
}

void Tf_camRemote::SaveTestShots()
{
    if (!QFileInfo(TestShotsFolder()).isDir())
        return;
    testshots::Table table;
    table.captions = testshots::Captions();
    for (int c = 0; c < int(table.captions.size()); ++c)
        table.widths << kvo_ts->columnWidth(c);
    for (int r = 0; r < kvo_ts->rowCount(); ++r) {
        table.rows << (QStringList{kvo_ts->caption(r)} + kvo_ts->subItems(r));
        table.images << kvo_ts->imageIndex(r);
    }
    // A list that cannot be written leaves the shots themselves in place.
    text_file::Save(TestShotsFolder() + "testshots.inf", testshots::Write(table));
}

void Tf_camRemote::AddTestShot(int n)
{
    const TWatchFolder* folder = WatchFolders[size_t(std::clamp(n, 0, 3))];
    if (!folder)
        return;
    // The Av and Tv lists come back to DscPreviewAv and DscPreviewTv with the camera session.
    const QString source = folder->FindPath() + folder->FileName();
    QImage picture;
    if (ImageFileIO::LoadImageFile(picture, source).ok())
        i32_thumb = picture.scaled(180, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString shots = TestShotsFolder();
    const QString target = shots + folder->FileName();
    QDir().mkpath(shots);
    QFile::remove(target);
    // The camera's file leaves the watched folder only once it is kept.
    if (!QFile::copy(source, target))
        return;
    QFile::remove(source);
    if (!i32_thumb.isNull()) {
        const QString thumbnail = shots + testshots::ThumbnailName(folder->FileName());
        const auto saved = ImageFileIO::SaveImageFile(i32_thumb.convertToFormat(QImage::Format_BGR888), thumbnail);
        if (!saved.ok() && Form1)  // the shot is kept; only its list picture is missing
            Form1->WriteLog("Test shot thumbnail cannot be saved: " + thumbnail + ": " + saved.error);
    }

    const int sequence = f_project ? f_project->ActiveSequenceIndex() : -1;
    const size_t i = size_t(std::clamp(n, 0, 3));
    const QString size = f_io ? QString("%1 x %2").arg(f_io->Settings.FolderStreamSizes[i].width)
                                    .arg(f_io->Settings.FolderStreamSizes[i].height)
                              : QString("0 x 0");
    // Camera name, image quality, white balance, Av, Tv and ISO come from the connected camera.
    const int row = kvo_ts->addRow(QString(), -1,
                                   {sequence >= 0 ? CurrentSequence.name : QString("-"),
                                    QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                                    QString::number(sequence), target, QString(), QString(), QString(),
                                    QString(), QString(), QString(), size, QString::number(n), "0"});
    kvo_ts->selectRow(row);
    DrawTestShotStrip();
    SaveTestShots();
    platform::Delay(10);
}

// The strip comes with the large window's thumbnail column.
void Tf_camRemote::DrawTestShotStrip() {}

void kvo_remote::UpdateEVFSourceFlag()
{
    DslrSource = VideoDeviceNames[std::clamp(CurrentVideoStream, 0, 3)].toLower().contains("evf live view");
}
