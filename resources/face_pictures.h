#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// The lip-sync sheet's stock faces: 35 whole-face pictures, each showing one mouth, eye, eyebrow or
// expression variant in its band of the face. They are drawn here once, so the program needs no picture
// files; a folder of NN*.jpg files replaces them.
namespace face_pictures {

constexpr int Count = 35;
constexpr int Width = 195;
constexpr int Height = 280;

// What picture n (0-based) shows: an expression index, an eyes code, an eyebrows index and a mouth code.
struct FaceSpec {
    int expression = 0;
    int eyes = 5;
    int brows = 0;
    int mouth = 0;
};
FaceSpec SpecOf(int n);
QImage Draw(const FaceSpec& spec);
// The 35 drawn pictures, made on the first call.
const QVector<QImage>& Drawn();
// In number order, the first file matching NN*.jpg for NN = 01 .. 35 of the folder; a missing number
// shifts the later pictures down. Unreadable files are left out.
QVector<QImage> LoadFolder(const QString& folder);

}  // namespace face_pictures
