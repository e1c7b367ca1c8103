#pragma once

#include <QString>
#include <QStringList>

// The project's container: earlier versions of its project file in <project folder>container/, automatic
// copies made at each opening in auto/, the user's own copies in user/.
namespace container_plan {

inline const QString AutoFolder = QStringLiteral("auto/");
inline const QString UserFolder = QStringLiteral("user/");
inline constexpr int LastVersionsShown = 10;

// <project folder>container/<subfolder>
QString ContainerFolder(const QString& projectFolder, const QString& subfolder);

// The file names of the versions in a folder (any "*.kvo", letter case ignored), by name ascending; with
// lastOnly, the highest names only, at most LastVersionsShown of them. A missing folder lists nothing.
QStringList ListVersions(const QString& folder, bool lastOnly);

// What the container window shows of a version: its sequences, backgrounds, rotoscopes, the audio file of
// files of versions 7.1 and 7.2, and its markers. openVersion is the version of the open project, which
// decides where the rotoscopes of the previewed file end.
struct Preview {
    QStringList lines;
    QString error;  // a number field that is not a whole number ended the preview here
};
Preview PreviewOf(const QStringList& fileLines, double openVersion);

}  // namespace container_plan
