#include "core/project_place.h"

#include "core/path_codec.h"
#include "core/program_state.h"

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

ProjectPlace Current()
{
    // ProjectsLocation may have moved on since: the chooser browses with it.
    return ::ProjectName.isEmpty() ? ProjectPlace() : OfFolder(::ProjectFolder);
}

void Commit(const ProjectPlace& place)
{
    ::ProjectFolder = place.folder;
    ::ProjectName = place.name;
    ::ProjectFile = place.file;
}

void SetLocation(const QString& location)
{
    ::ProjectsLocation = path_codec::WithSlash(path_codec::FromStored(location));
}

}  // namespace project_place
