#pragma once

// The program's own pixel routines. Pictures are QImages, top-down:
// - composed pictures: 24-bit Format_BGR888 or 32-bit Format_RGB32 (blue, green, red, then a fourth byte
//   these routines never change; Format_ARGB32 and Format_ARGB32_Premultiplied are taken alike); the blends,
//   the mirror and the rotation also take 8-bit pictures (Format_Indexed8, Format_Grayscale8), and the
//   mirror and the rotation 16-bit ones, byte for byte;
// - capture buffers (live frames): the same two colour formats;
// - 32-bit bitmaps: Format_ARGB32 (Format_RGB32 and Format_ARGB32_Premultiplied are taken alike).
// Colour arguments are packed as red x 65536 + green x 256 + blue (0x00RRGGBB).
// Each routine returns false, leaving every picture as it was, when it does not take the pictures' formats
// or sizes. Blocks reaching outside a picture are clipped: only pixels whose source and destination both lie
// inside are written. A routine writing into a destination of the right size and format allocates nothing.

#include <QImage>
#include <QtGlobal>

// Exposure warning of CopyFromCaptureDIB: 0 off, 1 broadcast limits, 2 still-camera limits.
extern quint8 SafeColorWarningMode;

// Onion-skin blends of pictures a and b into destination (all of one size and depth: 8, 24 or 32 bits; the
// destination may be a or b itself) at an opacity given by the low byte of opacity.
bool BlendNormal(QImage& destination, const QImage& a, const QImage& b, int opacity);
bool BlendOverlay(QImage& destination, const QImage& a, const QImage& b, int opacity);
bool BlendLighten(QImage& destination, const QImage& a, const QImage& b, int opacity);
bool BlendDarken(QImage& destination, const QImage& a, const QImage& b, int opacity);
bool BlendSoftLight(QImage& destination, const QImage& a, const QImage& b, int opacity);
bool BlendAdditive(QImage& destination, const QImage& a, const QImage& b, int opacity);
bool BlendSubtractive(QImage& destination, const QImage& a, const QImage& b, int opacity);

// Copies rows x columns pixels from the capture buffer at (sourceX, sourceY) into destination at
// (destinationColumn, destinationRow), painting the exposure warning of SafeColorWarningMode.
bool CopyFromCaptureDIB(QImage& destination, const QImage& source, int destinationColumn, int rows, int columns,
                        int sourceY, int sourceX, int destinationRow);
// The same block mirrored left-right, upside down, or both, inside its destination rectangle; no warning.
bool CopyFromCaptureDIBMirrored(QImage& destination, const QImage& source, int destinationColumn, int rows,
                                int columns, int sourceY, int sourceX, int destinationRow);
bool CopyFromCaptureDIBFlipped(QImage& destination, const QImage& source, int destinationColumn, int rows,
                               int columns, int sourceY, int sourceX, int destinationRow);
bool CopyFromCaptureDIBRotated180(QImage& destination, const QImage& source, int destinationColumn, int rows,
                                  int columns, int sourceY, int sourceX, int destinationRow);
// The reverse copy: rows x columns pixels of source at (sourceColumn, sourceRow) into the capture buffer at
// (destinationX, destinationY).
bool CopyToCaptureDIB(const QImage& source, QImage& destination, int sourceColumn, int rows, int columns,
                      int destinationY, int destinationX, int sourceRow);

// Keys the live block at (sourceX, sourceY) into destination at (destinationColumn, destinationRow): a pixel
// whose three channels each lie within tolerance of keyColor (bounds inclusive) is written black when black is
// set, else as background's pixel at the same destination position (background then has the destination's
// size and format); any other pixel is written as the live pixel.
bool ChromaKey(const QImage& background, QImage& destination, const QImage& live, bool black, int tolerance,
               quint32 keyColor, int rows, int columns, int sourceY, int sourceX, int destinationRow,
               int destinationColumn);

// Anaglyph of first (sampled shift pixels to the left) and second (shift pixels to the right), edges
// repeated; option 0 "True", 1 "Gray", 2 "Color", 3 "Half Color", 4 and above "Optimized".
bool ComposeAnaglyph(QImage& destination, const QImage& first, const QImage& second, int option, int shift);

// Mirrors every row in place; 8, 16, 24 or 32 bits.
bool FlipHorizontal(QImage& picture);
// Sizes destination to source's height x width in source's format (with its colour table) and writes source
// turned 90 degrees clockwise: destination row r, column c = source row H - 1 - c, column r.
bool Rotate90(const QImage& source, QImage& destination);
// Copies the whole source into destination with its top-left pixel at (column, row).
bool PasteDIB(QImage& destination, const QImage& source, int column, int row);
// Sets every pixel to color.
bool FillDIB24(QImage& picture, quint32 color);
// Copies a 32-bit bitmap of the same size into dib, dropping its alpha.
bool CopyBitmap32ToDIB(QImage& dib, const QImage& bitmap32);
// Copies dib into a 32-bit bitmap of the same size, fully opaque.
bool CopyDIBToBitmap32(const QImage& dib, QImage& bitmap32);
