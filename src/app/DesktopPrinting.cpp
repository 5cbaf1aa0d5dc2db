/*
 * Backs the printing seam with Qt: a printer counts as present when any is installed, and setup
 * succeeds only when the modal print dialog is accepted.
 */
#include "app/DesktopPrinting.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool TDesktopPrinting::HasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool TDesktopPrinting::SetupPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
