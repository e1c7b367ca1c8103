#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// The still sources' picture rules: the scanner picture's pixel format and the preview of one exposure.
namespace stillsource {

// The pixel format a scanned picture is kept in, from its bits per pixel.
QImage::Format ScannedPictureFormat(qint32 bitsPerPixel);

struct ExposureFiles {
    QString source;   // the exposure's file as it was found
    QString preview;  // the preview it becomes, always ".jpg"
};
// The file of the first exposure of a grabbed frame: stillFolder + exposure + "/" + fileName, else the
// same with ".crw", ".cr2", ".nef" or ".jpg" in place of its extension, the first that exists. Nothing
// when none exists, or when the exposure is not a plain folder name.
std::optional<ExposureFiles> ExposureFrame(const QString& stillFolder, const QString& previewFolder,
                                           const QString& exposure, const QString& fileName,
                                           const std::function<bool(const QString&)>& exists);

}  // namespace stillsource
