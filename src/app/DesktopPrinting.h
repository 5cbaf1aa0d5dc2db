#pragma once

// The printers of the desktop and its printer-setup dialog, for the printing seam.

#include "base/Printing.h"

class TDesktopPrinting final : public TPrinting {
public:
    bool HasPrinter() override;
    bool SetupPrinter(QPrinter& printer) override;
};
