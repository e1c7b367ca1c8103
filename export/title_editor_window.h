#pragma once

#include "export/titler_macros.h"

#include <QDialog>
#include <QImage>

// The title editor: composes the slate picture put in front of an export.
class Tf_titler : public QDialog {
    Q_OBJECT
public:
    explicit Tf_titler(QWidget* parent = nullptr);

    QImage i_mixer;            // the rendered slate
    double FrameAspect = 4.0 / 3.0;
    bool ShowGuides = true;

    void LoadLastTemplate();
    void SetMacroValues(const TTitler& values);
    void ApplyAspect();
};
