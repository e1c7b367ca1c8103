#pragma once

#include "core/records.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// What the main window decides when it turns a sequence, background or rotoscope into a row of the
// project window: the rows' forms, the previews, proposed names, the sizes of imported pictures and
// where a moved sequence is looked for.
namespace item_rows {

struct ItemRow {
    QString caption;
    qint32 imageIndex = 0;
    QStringList subItems;
};

// Caption the name, image the state; sub-items frame count, folder, first, last, prefix, extension, digits,
// number, preview number, width, height, frame-list length, quality, start frame.
ItemRow SequenceRow(const TSequence& sequence, qint32 state);
// The record of a sequence row: the fields of the row, its state in the file's ListState and its index.
TSequence SequenceFromRow(const QString& caption, qint32 imageIndex, const QStringList& subItems, qint32 rowIndex);

// Image 1 (inactive); sub-items path, number, preview number, width, height, x, y.
ItemRow BackgroundRow(const TBackground& background);
TBackground BackgroundFromRow(const QString& caption, const QStringList& subItems);

// Image 1; sub-items sequence name, path, number, sequence number, preview number, width, height, sync,
// clip frame count, step, sequence folder.
ItemRow RotoscopeRow(const TRotoscope& rotoscope);

// Where a picture of the given size goes in a preview of size W x H: the full width, the height from the
// picture's aspect (1.0 for a zero height), centred vertically. Empty for a picture without width.
QRect PreviewRect(int pictureWidth, int pictureHeight, int previewWidth, int previewHeight);
// The preview: black, with the picture stretched into PreviewRect.
QImage MakePreview(const QImage& picture, QSize previewSize);

// The name proposed for a new sequence, and the counter after the proposal (back to 0 above 99).
QString UntitledName(qint32 sequencesCreated);
qint32 NextSequencesCreated(qint32 sequencesCreated);

// Where a sequence's first frame file is looked for when it is missing: on the drive of the chooser's
// location, then re-based onto the project's folder, then that path as a camera RAW or TIFF file. The
// first candidate that exists is the path; when none does, the re-based path.
QString RepairSequencePath(const QString& path, const std::function<QString(const QString&)>& onLocationDrive,
                           const std::function<QString(const QString&)>& resolve,
                           const std::function<bool(const QString&)>& exists);

// How an imported background of another size than the capture frame is sized.
enum class ImportSize {
    Own,         // the picture has the capture size
    Remembered,  // the answer given for an earlier file of the same import
    Ask,         // the import size dialog asks
};
ImportSize ImportSizeSource(QSize picture, QSize capture, qint32 rememberedWidth, bool sameForAll);

// A picture of the given size centred in the capture frame (div rounding toward zero).
QPoint CentredOffset(QSize capture, QSize picture);

// The import size dialog's offers: the picture fitted into the capture frame with its aspect kept.
QSize FittedSize(QSize capture, double pictureAspect);
// The custom side that follows the other while the aspect (width / height) is locked: the whole part of
// width / aspect, or of height x aspect; 0 for an aspect that is not a positive number.
int LockedHeight(int width, double aspect);
int LockedWidth(int height, double aspect);
enum class SizeOption { Stretch, Resize, NoChange, Custom };
// The size the dialog returns for the checked option: the capture size for Stretch and for a custom size
// with a zero side.
QSize ChosenSize(SizeOption option, QSize capture, QSize fitted, QSize picture, QSize custom);

}  // namespace item_rows
