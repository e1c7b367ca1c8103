#pragma once

#include <QDialog>

// The compositing script exporter: writes an import script of the X-Sequencer's rows.
class Tf_exportFX : public QDialog {
    Q_OBJECT
public:
    explicit Tf_exportFX(QWidget* parent = nullptr);
};
