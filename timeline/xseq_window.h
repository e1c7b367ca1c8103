#pragma once

#include <QString>
#include <QWidget>

// The X-Sequencer window: the exposure rows of the current sequence. Its ActionRunning flag
// is the one stop flag of every long operation.
class Tf_xseq : public QWidget {
    Q_OBJECT
public:
    explicit Tf_xseq(QWidget* parent = nullptr);

    // Shows the shared progress window with the action and item texts and the bar's maximum.
    void ShowProgress(const QString& action, const QString& info, bool force, int max);
    void HideProgress();

    // Set when a long operation starts; its loop stops when it has been cleared.
    bool ActionRunning = false;

public Q_SLOTS:
    void b_addXClick();
    void b_remXClick();
};
