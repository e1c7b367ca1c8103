/*
 * Edits paths purely as text and never looks at the disk. Only "/" separates folders here, so a
 * path read from a file goes through FromStored before the other functions can split it.
 */
#include "core/path_codec.h"

#include <QStringList>

namespace path_codec {

QString FromStored(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString Join(const QString& folder, const QString& name)
{
    qsizetype skip = 0;
    while (skip < name.size() && name.at(skip) == u'/')
        ++skip;
    // Without a folder the result is relative: "/a" gives "a".
    if (folder.isEmpty())
        return name.mid(skip);
    return WithSlash(folder) + name.mid(skip);
}

QString FileName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

QString ParentFolder(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    const qsizetype last = f.lastIndexOf(u'/');
    if (last < 0 || f == u"/")
        return QString();
    return f.left(last + 1);
}

QString RebaseOnLocation(const QString& path, const QString& location)
{
    const QString base = WithSlash(location);
    const QString name = FileName(base.left(base.size() - 1));
    // An empty location or a root has no folder name to search for.
    if (name.isEmpty())
        return path;
    // The location's folder as a whole component of the path, at the start or after a "/".
    const QString marker = name + u'/';
    // Matches inside a longer name are passed over: for "A/", the path "/XA/A/f" matches at its
    // second "A/".
    for (qsizetype at = path.indexOf(marker); at >= 0; at = path.indexOf(marker, at + 1)) {
        if (at == 0 || path.at(at - 1) == u'/')
            return base + path.mid(at + marker.size());
    }
    return path;
}

}  // namespace path_codec
