#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// The multiple-frames dialog: grabs one picture held for a number of frames, or inserts, deletes or
// duplicates that many frames; MultiFrameOperation says which.
class Tf_MultiGrab : public QDialog {
    Q_OBJECT
public:
    explicit Tf_MultiGrab(QWidget* parent = nullptr);

    std::array<QRadioButton*, 8> rb_mg;   // the presets rb_mg1..rb_mg8
    std::array<QSpinBox*, 8> rse_counts;  // their counts rse_count1..rse_count8
    QWidget* p_counters;
    QWidget* p_del;
    QSpinBox* rse_count;
    QPushButton* b_alltoend;
    QLabel* l_counter;
    QLabel* l_mgTitle;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // Shows the dialog for MultiFrameOperation.
    void p();
    void rb_mg1Click();
    void b_alltoendClick();
    void b_okClick();
    void b_cancelClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int CheckedPreset() const;
    void GrabRun(int count);
    bool stop_ = false;
};
