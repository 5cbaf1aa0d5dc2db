#pragma once

// The clipboard goes through this seam, so that tests neither read nor change
// the desktop's. Without one installed the windows use the system clipboard.

#include <QString>

class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};
void SetClipboard(TClipboard* clipboard); // nullptr restores the system clipboard
// The clipboard installed; nullptr for the system's.
TClipboard* InstalledClipboard();
