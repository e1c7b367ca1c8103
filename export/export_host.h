#pragma once

// What the export windows ask of the main window. app/ serves it; without a main window the routines do
// nothing and Present() is false.
class ExportHost {
public:
    virtual ~ExportHost() = default;
    virtual bool Present() const = 0;  // the main window exists
};

ExportHost& exportHost();
