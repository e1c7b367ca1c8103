// The project file of a large project, written and read back, beside a plain write and read of the same
// bytes (the reading also beside QFile's readAll, which the program's reader is built on).
#include "core/text_file.h"
#include "project/project_file.h"
#include "project/project_records.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSequences = 500;
constexpr int kMarkers = 1000;

struct Fixture {
    QTemporaryDir dir;
    QString projectFile;
    project_file::ProjectSettings settings;
    project_file::ProjectSections sections;
    QByteArray bytes;

    Fixture()
    {
        sections.m_Program << project_file::VersionLine;
        sections.m_project << "Film";
        for (int i = 0; i < kSequences; ++i)
            sections.m_sequences << project_records::FormatSequenceLine(
                QString("/home/animator/ZTXProjects/Film/shot%1_seq/shot%1_00001.jpg").arg(i), i + 1,
                QString("shot%1").arg(i), 240, 95, 1, 1);
        for (int i = 0; i < kMarkers; ++i)
            sections.m_markers << QString("Grid %1|%2|%3|5|12632256|1").arg(i).arg((i % 40) * 18).arg((i / 40) * 23);
        settings.LastSequenceNumber = kSequences;
        projectFile = dir.path() + "/Film.kvo";
        bytes = text_file::Encode(project_file::WriteProjectFile(settings, sections));
        text_file::SaveBytes(projectFile, bytes);
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_ProjectFileSave(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        const auto saved = text_file::Save(f.projectFile, project_file::WriteProjectFile(f.settings, f.sections));
        benchmark::DoNotOptimize(saved.ok);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_ProjectFileSave)->Unit(benchmark::kMicrosecond);

// Reference: the same bytes to a temporary file renamed over the target.
void BM_Reference_PlainAtomicWrite(benchmark::State& state)
{
    Fixture& f = Data();
    const QByteArray target = QFile::encodeName(f.projectFile);
    const QByteArray temp = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, f.bytes.constData(), size_t(f.bytes.size())));
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.constData(), target.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_Reference_PlainAtomicWrite)->Unit(benchmark::kMicrosecond);

void BM_ProjectSettingsRead(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        // As the project chooser reads a project's settings: the file's bytes, split only as far as needed.
        project_file::ProjectSettings settings;
        text_file::LazyLines lines(text_file::ReadBytes(f.projectFile).bytes);
        benchmark::DoNotOptimize(project_file::ReadProjectSettings(lines, settings, false).version);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_ProjectSettingsRead)->Unit(benchmark::kMicrosecond);

// Reference: the same bytes read whole.
void BM_Reference_PlainRead(benchmark::State& state)
{
    Fixture& f = Data();
    const QByteArray path = QFile::encodeName(f.projectFile);
    QByteArray buffer(f.bytes.size() + 1, '\0');
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), size_t(buffer.size())));
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_Reference_PlainRead)->Unit(benchmark::kMicrosecond);

// Reference: the same file read whole through QFile, as the program's own reader opens it.
void BM_Reference_QFileReadAll(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        QFile file(f.projectFile);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_Reference_QFileReadAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
