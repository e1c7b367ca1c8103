#pragma once

#include <QDialog>

class QPushButton;
class QTimer;

// The project chooser: picks, creates and opens a project at start-up and later.
class Tf_gate : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gate(QWidget* parent = nullptr);

    QPushButton* b_exit;
    // Never ticks: on while start-up waits for a project; still on when the chooser closes means the
    // program is to end.
    QTimer* t_gate;

    // Exit: after "Leave the application?" is answered Yes, the chooser closes with t_gate still on.
    void b_exitClick();

protected:
    // The chooser closes only by its own buttons.
    void reject() override;

private:
    bool closeAllowed_ = false;
};
