#pragma once

#include <QObject>
#include <QString>

namespace model {

// The program's long operations: the one stop flag their loops test, and the progress they show. The
// progress window is app/'s, shown on the requests below.
class Progress : public QObject {
    Q_OBJECT
public:
    // Set when a long operation starts; its loop stops once it has been cleared (Escape or a click on the
    // progress window).
    bool ActionRunning() const { return actionRunning_; }
    void SetActionRunning(bool running);

    // An operation starts: the flag is set, and its progress is asked for unless the frame list holds 1 to
    // 299 frames and the operation does not force it. Each step reached, and the end.
    void Show(const QString& action, const QString& info, bool force, int max);
    void SetPosition(int position);
    // The line under the bar, while the progress shows.
    void SetInfo(const QString& info);
    void Hide();

    // The flag cleared, as before any operation ran.
    void Reset() { actionRunning_ = false; }

Q_SIGNALS:
    void showRequested(const QString& action, const QString& info, int max);
    void positionRequested(int position);
    void infoRequested(const QString& info);
    void hideRequested();
    // The flag was cleared: an operation that goes on from the event loop stops at once.
    void stopped();

private:
    bool actionRunning_ = false;
};

// The program's long operations.
Progress& progress();

}  // namespace model
