#pragma once

#include "core/records.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The marker dialog: name, size, colour and position of a marker.
class Tf_MarkerPrefs : public QDialog {
    Q_OBJECT
public:
    explicit Tf_MarkerPrefs(QWidget* parent = nullptr);

    // Set by the caller: false edits EditedMarker, true makes a grid of markers.
    bool MarkerPrefsGridMode = false;
    // The marker being edited; the caller copies it in before showing and reads it afterwards. X is -1
    // after Cancel.
    TMarker EditedMarker;

    QLineEdit* e_mName;
    QSpinBox* rse_size;  // the arm length + 1
    QComboBox* col_marker;  // colour numbers as item data
    // Edit mode: the marker's place, up to the picture's last column and row. Grid mode: the grid steps.
    QSpinBox *rse_mx, *rse_my;
    QLabel* fi_markerEXPView;  // shows fi_markerEXP
    QImage fi_markerEXP;       // the preview, black under the marker or the grid
    QPushButton *b_ok, *b_cancel;

    // Edit mode: the fields' marker. Grid mode: the grid markers into the project, with a word on those a
    // full list left out.
    void b_okClick();
    // Cancel, Escape and the close box; an edit puts the marker back as it was.
    void reject() override;
    // A field changed: the edited marker shows at once in the list and the pictures, the grid in the preview.
    void FieldsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects the colour, adding it to the list when it is none of the named ones.
    void SelectColor(quint32 color);
    TMarker FieldMarker() const;
    void RenderMainPicture();
    void ShowPreview();

    TMarker kept_;          // EditedMarker as it was shown, for Cancel
    bool filling_ = false;  // the fields are being set, not changed by the user
};
