#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The project chooser: picks, creates and opens a project at start-up and later.
class Tf_gate : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gate(QWidget* parent = nullptr);

    QLabel* l_location;  // the listed folder, "-" while all drives are listed
    QPushButton* b_exit;
    QPushButton* b_cancel;  // hidden until a project has been opened
    // Never ticks: on while start-up waits for a project; still on when the chooser closes means the
    // program is to end.
    QTimer* t_gate;

    // Exit: after "Leave the application?" is answered Yes, the chooser closes with t_gate still on.
    void b_exitClick();

    // Writes the folder icon and tip file into a project or sequence folder that has none.
    void WriteFolderDesktopIni(const QString& folder, bool project);
    // Re-bases a sequence file path onto the selected project's folder.
    QString ResolveProjectPath(const QString& path) const;

protected:
    // The chooser closes only by its own buttons.
    void reject() override;

private:
    bool closeAllowed_ = false;
};
