#pragma once

#include <QImage>
#include <QWidget>

// The field filter: never shown; splits a picture into its two fields and blends them back.
class Tf_filter : public QWidget {
    Q_OBJECT
public:
    explicit Tf_filter(QWidget* parent = nullptr);

    QImage i32_upper;  // the upper field picture
    QImage i32_lower;  // the lower field picture; the thumbnail builder borrows it as scratch
    // Fills both field pictures from the picture the AVI writer loaded.
    void SplitFields(const QImage& loader);
    // Writes the blended fields back into that picture.
    void MergeFields(QImage& loader);
};
