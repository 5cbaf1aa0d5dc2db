#include "base/Printing.h"

namespace {

class NoPrinter final : public TPrinting {
public:
    bool HasPrinter() override { return false; }
    bool SetupPrinter(QPrinter&) override { return false; }
};

NoPrinter g_noPrinter;
TPrinting* g_printing = &g_noPrinter;

} // namespace

void SetPrinting(TPrinting* printing)
{
    g_printing = printing ? printing : &g_noPrinter;
}

TPrinting& Printing()
{
    return *g_printing;
}
