#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The splash window: shown while the program starts, with the start-up status line, the version
// and the build; the About command shows it again.
class Tf_splash : public QDialog {
    Q_OBJECT
public:
    explicit Tf_splash(QWidget* parent = nullptr);

    // Puts Text into the status line and repaints at once, so start-up steps show while they run.
    void ShowStatus(const QString& Text);

    void FormShow();
    void Image1Click();  // closes the splash, only when a project is open

    QLabel* Image1;
    QLabel* l_info;
    QLabel* l_ver;
    QLabel* l_build;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
