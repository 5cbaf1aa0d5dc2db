/*
 * Routes messages and file prompts through one installed TDialogs, falling back to an
 * implementation that prints to standard error, declines every question and returns empty names.
 * RunCommand runs a command and shows any std::exception it throws in the error box.
 */
#include "base/Dialogs.h"

#include <cstdio>
#include <exception>

namespace {

class StandardErrorDialogs final : public TDialogs {
public:
    void Info(const QString& message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
    bool Ask(const QString& message) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        // Returning false means any question asked with no dialogs installed is declined.
        return false;
    }
    void Error(const QString& message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
    QString OpenFileName(const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&) override { return {}; }
    QString FolderName(const QString&) override { return {}; }
};

StandardErrorDialogs g_standardDialogs;
TDialogs* g_dialogs = &g_standardDialogs;

} // namespace

void SetDialogs(TDialogs* dialogs)
{
    // nullptr restores the fallback, so Dialogs() never dereferences a null pointer.
    g_dialogs = dialogs ? dialogs : &g_standardDialogs;
}

TDialogs& Dialogs()
{
    return *g_dialogs;
}

void ShowInfo(const QString& message)
{
    Dialogs().Info(message);
}

bool AskOK(const QString& message)
{
    return Dialogs().Ask(message);
}

void ShowError(const QString& message)
{
    Dialogs().Error(message);
}

bool RunCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        // what() is read as UTF-8; exceptions not derived from std::exception pass through
        // uncaught.
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}
