#pragma once

#include <QString>

// Where a project lives: the projects location holding its folder, the folder, the name and the file.
// Built by Of alone, so the four always agree and every path is normalised once.
struct ProjectPlace {
    QString location;  // with "/"
    QString folder;    // location + name + "/"
    QString name;
    QString file;      // folder + name + ".kvo"

    bool isEmpty() const { return name.isEmpty(); }
};

// The one owner of the open project. ProjectFolder, ProjectName and ProjectFile are its view, and
// ProjectsLocation the location the chooser and the name dialog work in: nothing else writes them.
namespace project_place {

// Project `name` in `location` ("\" read as "/", one trailing "/"); nothing when the name is empty.
ProjectPlace Of(const QString& location, const QString& name);
// The project whose folder is `projectFolder` (its name is the folder's name).
ProjectPlace OfFolder(const QString& projectFolder);

// The open project's place; empty while none is open.
ProjectPlace Current();
// `place` becomes the open project: ProjectFolder, ProjectName and ProjectFile take its values. The chooser
// moves ProjectsLocation on its own steps.
void Commit(const ProjectPlace& place);
// ProjectsLocation, normalised.
void SetLocation(const QString& location);

}  // namespace project_place
