#pragma once

// Printing goes through this seam: whether a printer is there at all (without
// one the pages go to a PDF file, named through the save dialog of the dialog
// seam), and the printer-setup dialog's answer. The desktop program installs
// the real dialogs; without them there is no printer.

class QPrinter;

class TPrinting {
public:
    virtual ~TPrinting() = default;
    // False when no printer is installed.
    virtual bool HasPrinter() = 0;
    // The printer-setup dialog on printer; false when cancelled.
    virtual bool SetupPrinter(QPrinter& printer) = 0;
};
void SetPrinting(TPrinting* printing); // nullptr restores the default: no printer
TPrinting& Printing();
