#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The Application Error window: a report of an error the program cannot handle, with its details.
class Tf_appErr : public QDialog {
    Q_OBJECT
public:
    explicit Tf_appErr(QWidget* parent = nullptr);

    void Button1Click();

    QLabel* Panel1;
    QLabel* Label1;
    QPlainTextEdit* m_code;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;
};
