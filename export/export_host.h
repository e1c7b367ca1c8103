#pragma once

#include <QString>
#include <QStringList>

// What the export windows ask of the main window and of the project's windows. app/ serves it; without the
// window asked the routines do nothing and Present() is false.
class ExportHost {
public:
    virtual ~ExportHost() = default;
    virtual bool Present() const = 0;  // the main window exists

    // The persistence window; false, the list untouched, without it.
    virtual bool ListHdriLayers(QStringList& list) = 0;

    // The settings window: the first exposure's caption, empty without the window or an exposure.
    virtual QString FirstExposureFolder() const = 0;
};

ExportHost& exportHost();
