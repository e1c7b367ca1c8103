/*
 * Derives a project's paths from its location and name, or from its folder, and checks that they
 * can be stored. OfFolder splits the folder and hands both parts to Of, so the layout is decided
 * in one place.
 */
#include "core/project_place.h"

#include "core/path_codec.h"

namespace project_place {

ProjectPlace Of(const QString& location, const QString& name)
{
    if (name.isEmpty())
        return {};
    ProjectPlace place;
    place.location = path_codec::WithSlash(path_codec::FromStored(location));
    place.name = name;
    place.folder = place.location + name + u'/';
    place.file = place.folder + name + QStringLiteral(".kvo");
    return place;
}

ProjectPlace OfFolder(const QString& projectFolder)
{
    const QString folder = path_codec::FromStored(projectFolder);
    QString name = folder;
    while (name.endsWith(u'/'))
        name.chop(1);
    return Of(path_codec::ParentFolder(folder), path_codec::FileName(name));
}

QString UnkeepablePathText(const ProjectPlace& place)
{
    // The file path contains the location, folder and name, so one scan covers them all. An empty
    // place has nothing to scan and passes.
    for (const QChar c : place.file)
        if (c.category() == QChar::Other_Control)
            return "The project " + place.folder +
                   " cannot be used: its path holds a line break or another control character, which the "
                   "program's settings cannot keep. Rename the folder and try again.";
    return {};
}

}  // namespace project_place
