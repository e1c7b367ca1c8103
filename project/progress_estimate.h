#pragma once

#include <QString>

// The progress window's remaining-time estimate. Times are date-time values in days;
// the caller passes the current time with every call.
class ProgressEstimate {
public:
    // What the time label does after a step: emptied first, then given a new text.
    struct LabelChange {
        bool cleared = false;
        bool shown = false;
        QString text;
    };

    // The window was shown: the next step is measured from now.
    void Start(double now);
    // The bar moved to position p within barMin..barMax.
    LabelChange Step(int p, int barMin, int barMax, double now);

    double LastStepTime = 0;
    double Estimate = 0;
    // The three latest estimates, by position mod 3; they outlive an operation.
    double Slots[3] = {0, 0, 0};
};

// "Est.: " and the time as "hh:mm:ss" of a day, or "Est.: -" for exactly 0.
QString EstimateLabelText(double days);
