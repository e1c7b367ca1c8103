#pragma once

#include "core/image_codec.h"

#include <QIODevice>
#include <QSize>

#include <optional>

namespace imagecodec {

// Where a camera RAW file keeps its JPEG preview, in bytes from the start of the file.
struct ByteRange {
    qint64 offset = 0;
    qint64 length = 0;
    bool operator==(const ByteRange&) const = default;
};

// One text for every way a preview cannot be had: a range outside the file reads the same as a preview
// that does not decode.
inline constexpr const char kRawPreviewError[] = "Cannot read the JPEG preview of the camera file.";

// .nef: the JPEGInterchangeFormat and JPEGInterchangeFormatLength tags of one TIFF/EXIF directory (the
// directory chain, its sub-directories and the EXIF directory are searched; the largest preview wins).
std::optional<ByteRange> LocateNefPreview(QIODevice& file);
// .crw: A at file size - 22 and B at file size - 18 give B + 26, A - 26 bytes long.
std::optional<ByteRange> LocateCrwPreview(QIODevice& file);
// .cr2: the start at offset 98, the length at offset 122.
std::optional<ByteRange> LocateCr2Preview(QIODevice& file);
// Each returns nothing unless the range lies wholly inside the file.

// Decodes the preview of a RAW file (extension ".nef", ".crw" or ".cr2") with the tolerant JPEG decoder,
// DCT-scaled when atLeast is given.
Result LoadRawPreview(QIODevice& file, const QString& extension, QImage& out, QSize atLeast = {});

}  // namespace imagecodec
