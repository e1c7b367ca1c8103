// The lip-sync sheet of a 20-minute track at 25 fps (30,000 rows): opening it beside a plain read of its
// file, and the face of one frame during playback (the cells above it, the composed preview).
#include "core/text_file.h"
#include "resources/face_pictures.h"
#include "timeline/lipsync_face.h"
#include "timeline/lipsync_sheet.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kRows = 30000;

struct Fixture {
    QTemporaryDir dir;
    QString dense, sparse;

    Fixture()
    {
        dense = dir.path() + "/dense.xsh";
        sparse = dir.path() + "/sparse.xsh";
        lipsync::Sheet sheet;
        sheet.open(dense, kRows - 1);
        for (qint64 r = 0; r < kRows; ++r) {
            const lipsync::MouthEntry& m = lipsync::MouthList()[int(r % 29)];
            sheet.setCell(r, lipsync::MouthPart, m.phoneme, lipsync::MouthGroupCode(m.group));
            if (r % 4 == 0)
                sheet.setCell(r, lipsync::EyesPart, "Open", 5);
            if (r % 10 == 0)
                sheet.setCell(r, lipsync::CommentPart, QString("line %1 of the dialogue").arg(r), -1);
        }
        sheet.flush();
        // Only the first row has cells: the face of the last row looks up every row above it.
        lipsync::Sheet few;
        few.open(sparse, kRows - 1);
        for (lipsync::Part p : {lipsync::MouthPart, lipsync::EyesPart, lipsync::EyebrowsPart,
                                lipsync::ExpressionPart, lipsync::CommentPart})
            few.setCell(0, p, "x", 1);
        few.flush();
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_OpenSheet(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        lipsync::Sheet sheet;
        const lipsync::OpenReport report = sheet.open(f.dense, kRows - 1);
        benchmark::DoNotOptimize(report.badLines);
        benchmark::DoNotOptimize(sheet.rowCount());
    }
}
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond);

// Reference: the program's text reader on the same file.
void BM_Reference_ReadSheetFile(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        const text_file::ReadResult read = text_file::Read(f.dense);
        benchmark::DoNotOptimize(read.lines.size());
    }
}
BENCHMARK(BM_Reference_ReadSheetFile)->Unit(benchmark::kMillisecond);

// One played frame: the face of the row and the composed preview, at the far end of a sparse sheet.
void BM_ShowFrameFace(benchmark::State& state)
{
    Fixture& f = Data();
    lipsync::Sheet sheet;
    sheet.open(state.range(0) ? f.sparse : f.dense, kRows - 1);
    const QVector<QImage>& pictures = face_pictures::Drawn();
    QImage preview(face_pictures::Width, face_pictures::Height, QImage::Format_RGB32);
    qint64 row = kRows - 1;
    for (auto _ : state) {
        const lipsync::Face face = sheet.faceAt(row);
        lipsync::PreviewState s;
        s.mouth = std::max(0, face.id[0]);
        s.eyes = face.id[1] >= 0 ? face.id[1] : 5;
        s.drawMouth = s.drawEyes = s.drawBrows = s.drawExpression = true;
        lipsync::ComposeFace(preview, pictures, s);
        benchmark::DoNotOptimize(preview.constBits());
        row = row == kRows - 1 ? kRows - 2 : kRows - 1;
    }
}
BENCHMARK(BM_ShowFrameFace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
