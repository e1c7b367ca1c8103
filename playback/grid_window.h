#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

// The grid dialog: step and colour of the grid drawn over the picture.
class Tf_grid : public QDialog {
    Q_OBJECT
public:
    explicit Tf_grid(QWidget* parent = nullptr);

    QSpinBox* rse_sx;     // "X Step:" 2..100
    QSpinBox* rse_sy;     // "Y Step:" 2..100
    QCheckBox* cb_lock;   // "Equal": both steps move together
    QComboBox* col_grid;  // "Color:", the colour number in each item's data
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // The colour list shows this colour number, adding it when it is none of the listed ones.
    void SelectColour(quint32 colour);
    quint32 ChosenColour() const;

    void rse_sxChange();
    void rse_syChange();
    void cb_lockClick();
    void b_okClick();
    void b_cancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};
