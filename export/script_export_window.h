#pragma once

#include "export/fx_script.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TSaveDialog;

// The compositing script exporter: writes an import script of the X-Sequencer's rows.
class Tf_exportFX : public QDialog {
    Q_OBJECT
public:
    explicit Tf_exportFX(QWidget* parent = nullptr);

    QStringList lb_jsx;     // the template
    QStringList lb_jsxOut;  // the script being written

    QComboBox* cb_fbase;
    QComboBox* cb_pbMode;
    QLabel* l_seqFPS;
    QComboBox* cmb_MEXLayer;
    QCheckBox* cb_169;
    QPushButton* b_export;
    QPushButton* b_cancel;
    TSaveDialog* sd;

    void FormCreate();
    void FormShow();
    void cb_pbModeChange();
    void b_exportClick();
    // Writes one script of the rows' files under fileName; false (after telling the user) when it
    // could not be saved.
    bool WriteScript(const QString& fileName, const QString& sequenceName, const QStringList& files, QSize size,
                     const QString& folder);

    fxscript::PlaybackMode Mode() const;

protected:
    void showEvent(QShowEvent* event) override;
};
