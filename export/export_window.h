#pragma once

#include "export/export_presets.h"
#include "export/export_windows.h"
#include "export/picture_transforms.h"
#include "model/busy.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class TSaveDialog;

// Module values of the export: the range of the frame list it covers.
extern int ExportFromIndex;   // 1-based position in the frame list
extern int ExportToIndex;
extern int ExportStep;
extern int ExportFrameCount;
extern int ExportLastListCount;  // the frame count seen at the last showing, -1 before the first

namespace exportrun {
class ExportRun;
}

// The export module: turns the frame list into numbered image files or AVI files.
class Tf_expFrames : public QDialog {
    Q_OBJECT
public:
    explicit Tf_expFrames(QWidget* parent = nullptr);
    // The export windows made so far, given by app/.
    void SetWindows(const ExportWindows& windows) { windows_ = windows; }

    // --- Mode, stream, range
    QRadioButton *rb_original, *rb_transform;
    QRadioButton *cb_HQ, *cb_Prev;
    QCheckBox* cb_useOriginalJPG;  // "Add slate"
    QRadioButton *rb_all, *rb_range;
    QSpinBox *rse_from, *rse_to, *rse_step, *se_digits, *se_startno;
    QComboBox* cmb_MEXLayer;
    QLabel *l_source, *l_seqCount, *l_frexp, *l_step;

    // --- Size and format
    QComboBox* cb_presets;
    QLineEdit *e_tw, *e_th, *e_faw, *e_fah;
    QCheckBox* cb_lockAsp;
    QPushButton* b_orig;
    QComboBox* cb_formats;
    QSpinBox* rse_jpgQ;
    QComboBox* cb_aviCompressors;
    QPushButton* b_AVISettings;
    QSpinBox* rse_AVIQ;
    QComboBox* cb_playbackFPS;
    QCheckBox* cb_insertAudio;

    // --- Leading and trailing frames
    QCheckBox* cb_leadingtitle;
    QSpinBox* re_titleDuration;
    QPushButton *b_settitle, *b_reset;
    QSpinBox *rse_blackBefore, *rse_blackAfter;
    QCheckBox *cb_addMarks, *cb_printFrames;

    // --- Effects: correction, anaglyph, preview
    QWidget *p_exportTrans, *p_fx, *p_3d;
    QSlider *rs_br, *rs_cn, *rs_st, *rs_r, *rs_g, *rs_b, *rs_anaConv;
    QLabel *l_br, *l_cn, *l_st, *l_r, *l_g, *l_b, *l_anaConv;
    QCheckBox *cb_lock, *cb_gain, *cb_3Dana, *cb_swapLR;
    QComboBox* cb_AnaglOp;
    QPushButton *b_load, *b_save, *b_evfCopy;
    QSlider* sl_play;
    QLabel *l_frame, *i32_prevOut;

    QPushButton *b_export, *b_playAVI, *b_cancel;
    QLabel* l_exportEnd;  // how the last export ended and where its files are
    TSaveDialog* sd;

    // --- State
    QString SourceExt;
    int SourceWidth = 0, SourceHeight = 0;
    int HQWidth = 0, HQHeight = 0, PreviewWidth = 0, PreviewHeight = 0;
    QString LastTarget;
    int AnaglyphMode = 4;
    int AspectW = 1, AspectH = 1;
    bool ApplyingPreset = false;
    bool EditingSize = false;
    bool PreviewOn = false;
    bool CorrectionUpdatesOn = false;
    bool Exporting = false;  // an export runs: the buttons and closing are refused
    QImage i32_prevSrc;

    // --- Handlers
    void FillCodecList();
    void FormShow();
    void FormClose();
    void rb_originalClick();
    void rb_transformClick();
    void cb_HQClick();
    void cb_PrevClick();
    void cb_formatsChange();
    void cb_presetsChange();
    void e_twChange();
    void e_thChange();
    void e_fawChange();
    void cb_playbackFPSChange();
    void b_origClick();
    void rse_fromChange();
    void rse_stepChange();
    void rb_allClick();
    void rse_blackBeforeChange();
    void cb_addMarksMouseUp();
    void b_resetClick();
    void b_settitleClick();
    void cb_printFramesClick();
    void cb_aviCompressorsChange();
    void b_AVISettingsClick();
    void b_loadClick();
    void b_saveClick();
    void b_evfCopyClick();
    void b_exportClick();
    void b_playAVIClick();
    void b_cancelClick();
    void sl_playChange();

    void UpdateFrameCount();
    void UpdateAspectLock();
    void UpdatePreview();
    void UpdateCorrectionLabels();
    void SelectAnaglyphMode(int index);
    void EnableAnaglyph();
    void DisableAnaglyph();
    void FillTitlerMacros();

    // The export.ini values as the controls hold them, and back.
    exportpresets::ExportSettings Settings() const;
    void ApplySettings(const exportpresets::ExportSettings& s);
    // Only the preset, size, aspect, lock and rate of the settings.
    void ApplySize(const exportpresets::ExportSettings& s);
    // The open project's film: its frames' size (the capture size before the first frame) and its rate.
    exportpresets::Film ProjectFilm() const;
    exportpresets::Film ShownFilm;  // the film of the last showing
    exporttransforms::Correction CurrentCorrection() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The export goes on frame by frame from the event loop, its step held until it ends.
    void ExportTurn(const std::shared_ptr<exportrun::ExportRun>& run, const QString& chosenName,
                    const model::Busy::Step& step);
    void EndExport(bool browse);
    void SetLayout(bool wide);
    void SetPreset(int index);
    void SizeEdit(bool widthEdited);
    bool AnaglyphOption() const;
    QString ExportIni() const;
    void ColourToControls(const exportpresets::ColourPreset& p);
    exportpresets::ColourPreset ColourFromControls() const;
    ExportWindows windows_;
};
