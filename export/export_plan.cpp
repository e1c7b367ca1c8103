#include "export/export_plan.h"

#include "core/numbers.h"
#include "core/talmo_str.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace exportplan {

Range MakeRange(int rseFrom, int rseTo, int step, int firstFrameNumber)
{
    Range r;
    r.fromIndex = rseFrom - firstFrameNumber + 1;
    r.toIndex = rseTo - firstFrameNumber + 1;
    r.step = std::max(1, step);
    r.count = r.toIndex < r.fromIndex ? 0 : (r.toIndex - r.fromIndex) / r.step + 1;
    return r;
}

PassShape MakePassShape(const PassOptions& o, int pictureCount)
{
    PassShape s;
    s.pictures = std::max(0, pictureCount);
    if (!o.copyMode || o.slateInCopy) {
        s.title = o.leadingTitle ? std::max(0, o.titleDuration) : 0;
        s.leading = std::max(0, o.blackBefore) + s.title;
        s.trailing = std::max(0, o.blackAfter);
    }
    s.perPass = s.pictures + s.leading + s.trailing;
    return s;
}

FrameSlot SlotOf(const PassShape& shape, const PassOptions& options, const Range& range, int rseFrom, int i)
{
    FrameSlot slot;
    if (i < shape.title) {
        slot.kind = FrameKind::Title;
    } else if (i < shape.leading) {
        slot.kind = FrameKind::LeadingBlack;
        if (options.addMarks && i == shape.leading - 1)
            slot.mark = Mark::Start;
    } else if (i < shape.leading + shape.pictures) {
        slot.kind = FrameKind::Picture;
        slot.listEntry = range.fromIndex + (i - shape.leading) * range.step - 1;
        slot.printedNumber = qint64(rseFrom) + qint64(i - shape.leading) * range.step;
    } else {
        slot.kind = FrameKind::TrailingBlack;
        if (options.addMarks && i == shape.leading + shape.pictures)
            slot.mark = Mark::End;
    }
    return slot;
}

QString OutputBaseName(const QString& base, int n, int leading, int firstFrameNumber, int startNo, int digits)
{
    const qint64 number = qint64(n) + (leading == 0 ? firstFrameNumber : 0) + startNo;
    return base + talmo_str::ZeroPad(number, digits);
}

QString AviName(const QString& chosenName, int pass, const QString& layerEntry)
{
    const QFileInfo info(chosenName);
    QString stem = chosenName;
    if (!info.suffix().isEmpty())
        stem.chop(info.suffix().size() + 1);
    return stem + (pass > 1 ? "_" + talmo_str::SafeFileName(layerEntry, "_") : QString()) + ".avi";
}

QString LayerFolder(const QString& chosenFolder, const QString& projectName, const QString& sequenceName,
                    const QString& layerEntry)
{
    QString folder = chosenFolder;
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + talmo_str::SafeFileName(projectName + "_" + sequenceName + "_[" + layerEntry + "]", "_");
}

QString ProposedName(const QString& projectName, const QString& sequenceName, const QString& sourceTag,
                     const QString& binName, const QString& variantName)
{
    QString variant;
    if (binName != "Initial" && variantName != "Initial")
        variant = QString("(" + binName + "-" + variantName + ")").remove(' ');
    QString name = projectName + "_" + sequenceName + "_" + sourceTag + "_" + variant;
    name.replace('.', '_');
    return talmo_str::SafeFileName(name, "_");
}

QString SaveFilter(bool copyMode, const QString& format, const QString& sourceExt)
{
    const QString all = QStringLiteral("All files|*.*");
    QString ext = copyMode ? sourceExt.toLower() : "." + format.toLower();
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (ext.isEmpty() || ext.contains(u'|') || ext.contains(u'*'))
        return all;
    const QString kind = copyMode ? QStringLiteral("Copied frames") : ext == u"avi" ? QStringLiteral("AVI files")
                                                                                      : format.toUpper() + " pictures";
    return kind + "|*." + ext + "|" + all;
}

QString SourceExt(const QString& sequenceExt, bool previews, bool folderSourceType, bool liveSourceOn)
{
    if (previews || (folderSourceType && liveSourceOn))
        return ".jpg";
    return sequenceExt;
}

bool IsRawExt(const QString& ext)
{
    const QString e = ext.toLower();
    return e == ".crw" || e == ".cr2" || e == ".nef";
}

SourceFile ResolveSource(const QString& source, const QString& target, const QString& sourceExt, bool liveSourceOn,
                         const std::function<bool(const QString&)>& exists)
{
    SourceFile f{source, target, IsRawExt(sourceExt)};
    if (f.raw) {
        for (const char* companion : {".tif", ".nef"}) {
            const QString candidate = talmo_str::ChangeExt(source, companion);
            if (candidate != source && exists(candidate)) {
                f.source = candidate;
                f.target = talmo_str::ChangeExt(target, companion);
                break;
            }
        }
    }
    if (liveSourceOn)
        f.raw = false;
    return f;
}

AudioMarkers MakeAudioMarkers(double projectFps, int leading, int audioSyncOffset, int rseFrom, int firstFrameNumber)
{
    AudioMarkers m;
    if (!(projectFps > 0)) {
        m.usable = false;
        return m;
    }
    const auto ms = [projectFps](qint64 frames) { return int(Trunc((1000.0 / projectFps) * double(frames))); };
    m.startDelay = ms(leading);
    const int s = std::abs(ms(audioSyncOffset));
    const int r = ms(qint64(rseFrom) - firstFrameNumber);
    if (audioSyncOffset < 0)
        m.startDelay += s - r;
    else
        m.skip = r + s;
    if (m.startDelay < 0) {
        m.skip += -m.startDelay;
        m.startDelay = 0;
    }
    m.usable = m.startDelay >= 0 && m.skip >= 0;
    return m;
}

Rate ParseRate(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf('.');
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    const auto digitsOnly = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction) ||
        fraction.size() > 3 || whole.size() > 6)
        return {};
    const qint64 num = (whole.isEmpty() ? 0 : whole.toLongLong()) * 1000 +
                       (fraction.isEmpty() ? 0 : fraction.leftJustified(3, '0').toLongLong());
    if (num <= 0)
        return {};
    return {num, 1000};
}

qint64 NeededBytes(qint64 perFrameBytes, int perPass, int passes)
{
    return std::max<qint64>(0, perFrameBytes) * std::max(0, perPass) * std::max(1, passes);
}

qint64 FrameBytes(bool copyMode, const QString& format, bool uncompressedAvi, qint64 sourceFileBytes,
                  int sourceWidth, int sourceHeight, int width, int height)
{
    if (copyMode)
        return sourceFileBytes;
    const qint64 pixels = qint64(std::max(0, width)) * std::max(0, height);
    const qint64 rowBytes = (qint64(std::max(0, width)) * 3 + 3) / 4 * 4;
    const QString f = format.toUpper();
    if (f == "BMP")
        return 54 + rowBytes * std::max(0, height);
    if (f == "TGA")
        return 18 + pixels * 4;
    if (f == "TIF")
        return 1024 + pixels * 3;
    if (f == "AVI" && uncompressedAvi)
        return 8 + rowBytes * std::max(0, height);
    const qint64 sourcePixels = qint64(std::max(1, sourceWidth)) * std::max(1, sourceHeight);
    return std::max<qint64>(1, sourceFileBytes * pixels / sourcePixels);
}

bool DiskRefuses(qint64 freeBytes, qint64 neededBytes)
{
    return freeBytes > 0 && freeBytes - neededBytes <= 100000;
}

}  // namespace exportplan
