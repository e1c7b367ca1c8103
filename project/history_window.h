#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QFrame;
class QTextEdit;

// The project history window. Logging is switched off: the operations below do nothing,
// so the log stays empty and no history file is read or written.
class Tf_prjHistory : public QWidget {
    Q_OBJECT
public:
    explicit Tf_prjHistory(QWidget* parent = nullptr);

    void AddEntry(const QString& line);
    void LoadHistory();
    void SaveHistory();

    QLabel* gsCap;
    QFrame* Panel1;
    QLabel* Label1;
    QTextEdit* re_history;

protected:
    void showEvent(QShowEvent* event) override;
};
