#include "capture/still_source.h"

#include <QFileInfo>

namespace stillsource {

QImage::Format ScannedPictureFormat(qint32 bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 16: return QImage::Format_RGB16;
    case 15: return QImage::Format_RGB555;
    case 8:
    case 1: return QImage::Format_Grayscale8;
    default: return QImage::Format_BGR888;
    }
}

namespace {

QString WithSeparator(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

// The name without its extension (a name without a dot is kept whole).
QString Base(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace

std::optional<ExposureFiles> ExposureFrame(const QString& stillFolder, const QString& previewFolder,
                                           const QString& exposure, const QString& fileName,
                                           const std::function<bool(const QString&)>& exists)
{
    // The name comes from the frame list: it names a file of the folder, never a path.
    const QString name = QFileInfo(fileName).fileName();
    // The exposure names one sub-folder; anything reaching out of the folder is refused.
    if (exposure.contains('/') || exposure.contains('\\') || exposure == "." || exposure == "..")
        return std::nullopt;
    const QString sub = exposure.isEmpty() ? QString() : WithSeparator(exposure);
    const QString folder = WithSeparator(stillFolder) + sub;
    const QString preview = WithSeparator(previewFolder) + sub + Base(name) + ".jpg";
    if (name.isEmpty())
        return std::nullopt;
    if (exists(folder + name))
        return ExposureFiles{folder + name, preview};
    for (const char* ext : {".crw", ".cr2", ".nef", ".jpg"})
        if (const QString candidate = folder + Base(name) + ext; exists(candidate))
            return ExposureFiles{candidate, preview};
    return std::nullopt;
}

}  // namespace stillsource
