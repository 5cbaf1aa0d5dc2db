#include "base/Clipboard.h"

namespace {

TClipboard* g_clipboard = nullptr;

} // namespace

void SetClipboard(TClipboard* clipboard)
{
    g_clipboard = clipboard;
}

TClipboard* InstalledClipboard()
{
    return g_clipboard;
}
