#pragma once

#include "core/records.h"

#include <QDialog>

class QComboBox;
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
    QSpinBox *rse_mx, *rse_my;
    QPushButton *b_ok, *b_cancel;

    void b_okClick();
    // Cancel, Escape and the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Selects the colour, adding it to the list when it is none of the named ones.
    void SelectColor(quint32 color);
};
