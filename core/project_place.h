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

// The builders of places. The open project's place is model::OpenProject's (model/open_project.h).
namespace project_place {

// Project `name` in `location` ("\" read as "/", one trailing "/"); nothing when the name is empty.
ProjectPlace Of(const QString& location, const QString& name);
// The project whose folder is `projectFolder` (its name is the folder's name).
ProjectPlace OfFolder(const QString& projectFolder);

// Why the program cannot work in the place: its path holds a line break or another control character,
// which the one-line entries of the settings files cannot keep. Empty when it can.
QString UnkeepablePathText(const ProjectPlace& place);

}  // namespace project_place
