#pragma once

#include <QWidget>

class TListView;

// The lip-sync exposure sheet: mouth, eyes, brows, expression and comment per audio frame.
class Tf_xsheet : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xsheet(QWidget* parent = nullptr);

    // One row per audio frame of the loaded track.
    TListView* kvo_xsheet = nullptr;

    // Creates the rows 0..n from the sheet file, or renumbers and retimes the rows it has.
    void FillRows(int n);
    // Shows the face of row f + AudioSyncOffset.
    void ShowFrame(int f);
};
