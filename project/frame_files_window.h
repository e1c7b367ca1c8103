#pragma once


#include "project/project_windows.h"
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

struct TSequence;

// The frame-file operations: never shown; deletes, replaces, inserts and duplicates frame files. Each
// returns in payload what undo needs to reverse the change; an empty payload means nothing was done.
class Tf_SeqEdit : public QWidget {
    Q_OBJECT
public:
    explicit Tf_SeqEdit(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    // The progress window is closed on every way out.
    void DeleteFrames(int position, const QString& frameFolder, QString& payload, int n, QStringList& frameList);
    void ReplaceFrame(const QImage& image, int position, QString& payload, QStringList& frameList,
                      const QString& frameFolder);
    // The progress window is left open for the caller to close.
    void InsertFrames(const QImage& image, int position, QString& payload, int n, QStringList& frameList,
                      const TSequence& sequence);
    void DuplicateFrames(int position, const TSequence& sequence, QString& payload, int n, QStringList& frameList);
private:
    ProjectWindows windows_;
};
