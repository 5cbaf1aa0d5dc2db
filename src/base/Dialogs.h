#pragma once

// Modal boxes and file dialogs go through this seam, so that tests answer and
// record them. The desktop program installs message boxes; without them
// messages go to standard error, questions are answered with Cancel and file
// dialogs are cancelled.

#include <QString>

#include <functional>

class TDialogs {
public:
    virtual ~TDialogs() = default;
    virtual void Info(const QString& message) = 0;  // "信息提示", information icon, OK
    virtual bool Ask(const QString& message) = 0;   // "信息提示", OK and Cancel
    virtual void Error(const QString& message) = 0; // the application's standard error box
    // File dialogs; an empty text when cancelled. filter like "FBL (*.FBL)".
    virtual QString OpenFileName(const QString& filter) = 0;
    virtual QString SaveFileName(const QString& filter, const QString& defaultSuffix) = 0;
    // A folder picker (the backup's "浏览"); an empty text when cancelled.
    virtual QString FolderName(const QString& start) = 0;
};
void SetDialogs(TDialogs* dialogs); // nullptr restores the default
TDialogs& Dialogs();

void ShowInfo(const QString& message);
bool AskOK(const QString& message);
void ShowError(const QString& message);

// Runs one command of a window: an error it does not catch (a refused
// statement, a number that does not convert, a file that cannot be read)
// ends the command and reaches the application's standard error box.
// False when the command ended that way.
bool RunCommand(const std::function<void()>& command);
