#pragma once

// Independent writers and readers for picture fixtures: Python's Pillow and ImageMagick's convert,
// fed and read through PPM files. Tests skip a case when a tool is missing.

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace picturetools {

inline const QString kPython = "/usr/bin/python3";
inline const QString kConvert = "/usr/bin/convert";

inline bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

inline bool HavePillow()
{
    static const bool have = Run(kPython, {"-c", "import PIL.Image"});
    return have;
}

inline bool HaveConvert()
{
    static const bool have = QFile::exists(kConvert) && Run(kConvert, {"-version"});
    return have;
}

// A binary PPM of the picture, the one format every tool reads.
inline QByteArray Ppm(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out = QString("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    for (int y = 0; y < rgb.height(); ++y)
        out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return out;
}

inline QString WritePpm(const QImage& image)
{
    static int serial = 0;
    const QString path = testkit::TestFolder() + QString("source%1.ppm").arg(++serial);
    testkit::WriteFile(path, Ppm(image));
    return path;
}

// Pillow opens the PPM, converts it to mode and saves it with the given keyword arguments.
inline bool PillowWrite(const QImage& image, const QString& path, const QString& mode = "RGB",
                        const QString& saveArguments = "")
{
    const QString script = QString("import sys\nfrom PIL import Image\n"
                                   "Image.open(sys.argv[1]).convert('%1').save(sys.argv[2]%2)\n")
                               .arg(mode, saveArguments.isEmpty() ? "" : ", " + saveArguments);
    return Run(kPython, {"-c", script, WritePpm(image), path});
}

// Pillow reads a file; the picture comes back as RGB, its mode and size on the side.
inline QImage PillowRead(const QString& path, QString* mode = nullptr)
{
    const QString ppm = testkit::TestFolder() + "pillow_read.ppm";
    QByteArray output;
    const QString script = "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nprint(im.mode)\n"
                           "im.convert('RGB').save(sys.argv[2])\n";
    if (!Run(kPython, {"-c", script, path, ppm}, &output))
        return {};
    if (mode)
        *mode = QString::fromLatin1(output).trimmed();
    return QImage(ppm).convertToFormat(QImage::Format_BGR888);
}

// Pillow's mode and the smallest and largest alpha of a file.
inline QString PillowAlphaRange(const QString& path)
{
    QByteArray output;
    const QString script = "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                           "print(im.mode, *im.getchannel('A').getextrema())\n";
    if (!Run(kPython, {"-c", script, path}, &output))
        return {};
    return QString::fromLatin1(output).trimmed();
}

// ImageMagick converts the PPM with the given options into path.
inline bool ConvertWrite(const QImage& image, const QString& path, const QStringList& options = {})
{
    return Run(kConvert, QStringList{WritePpm(image)} + options + QStringList{path});
}

// The largest difference of any colour channel; 999 when the sizes differ or a picture is missing.
inline int MaxDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 999;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
    }
    return worst;
}

// The mean difference over every colour channel, for lossy codecs; 999 as above.
inline double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 999;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// Blocks of flat colour: lossy codecs keep them close, so a colour mix-up or a flip shows clearly.
inline QImage BlockImage(int width, int height, int block = 16)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int bx = x / block, by = y / block;
            image.setPixel(x, y, qRgb((bx * 67 + by * 13) % 256, (bx * 29 + by * 101) % 256, (bx * 151 + by * 47) % 256));
        }
    return image;
}

// A codec's own encoding and decoding, failing the test when either fails.
template <auto EncodeFn>
QByteArray Encoded(const QImage& image)
{
    QByteArray data;
    EXPECT_TRUE(EncodeFn(image, data).ok());
    return data;
}

template <auto DecodeFn>
QImage Decoded(const QByteArray& data)
{
    QImage out;
    const auto result = DecodeFn(data, out);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return out;
}

// A file written by another program from a source picture: Pillow in a mode with its save arguments, or
// ImageMagick with its options when the mode is empty.
struct ForeignFile {
    QString name;
    QString pillowMode;
    QString pillowArguments;
    QStringList magick;
    bool exact;  // our reading must give the source itself, not only what Pillow reads
};

// Each file, written into the test folder from source, reads with our decoder as Pillow reads it.
inline void ExpectReadLikePillow(const QImage& source, const std::vector<ForeignFile>& files,
                                 const std::function<QImage(const QByteArray&)>& decode)
{
    for (const ForeignFile& f : files) {
        const QString path = testkit::TestFolder() + f.name;
        ASSERT_TRUE(f.pillowMode.isEmpty() ? ConvertWrite(source, path, f.magick)
                                           : PillowWrite(source, path, f.pillowMode, f.pillowArguments))
            << f.name.toStdString();
        const QImage ours = decode(testkit::ReadFile(path));
        EXPECT_EQ(MaxDifference(ours, PillowRead(path)), 0) << f.name.toStdString();
        if (f.exact) {
            EXPECT_EQ(MaxDifference(ours, source), 0) << f.name.toStdString();
        }
    }
}

}  // namespace picturetools
