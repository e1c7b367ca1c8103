#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include <optional>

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

// A face preview's pictures: the folder's when it has any, else the drawn ones. They are read or drawn on
// first use, so a window that never shows a face does not make them when the program starts.
class FaceList {
public:
    explicit FaceList(QString folder = {}) : folder_(std::move(folder)) {}
    const QVector<QImage>& pictures() const;
    operator const QVector<QImage>&() const { return pictures(); }
    qsizetype size() const { return pictures().size(); }
    bool isEmpty() const { return pictures().isEmpty(); }
    const QImage& operator[](qsizetype n) const { return pictures()[n]; }

private:
    QString folder_;
    mutable std::optional<QVector<QImage>> pictures_;
};

}  // namespace face_pictures
