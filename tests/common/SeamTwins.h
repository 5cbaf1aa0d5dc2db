#pragma once

// Scripted and recording stand-ins for the seams of the time, the clipboard,
// printing and the desktop-database tools: installed for the object's life.

#include "base/Clipboard.h"
#include "base/Clock.h"
#include "base/Printing.h"
#include "project/FileType.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <deque>

// A clock that shows the time it is set to.
class TFixedClock final : public TClock {
public:
    explicit TFixedClock(const QDateTime& now) : Time(now) { SetClock(this); }
    ~TFixedClock() override { SetClock(nullptr); }
    QDateTime Now() const override { return Time; }
    QDateTime Time;
};

// A clipboard of its own, so that tests neither read nor change the desktop's.
class TRecordingClipboard final : public TClipboard {
public:
    TRecordingClipboard() { SetClipboard(this); }
    ~TRecordingClipboard() override { SetClipboard(nullptr); }
    QString Text() const override { return Content; }
    void SetText(const QString& text) override
    {
        Content = text;
        Written.append(text);
    }
    QString Content;
    QStringList Written; // every text put on it, in order
};

// A printer that is there or not, and set-up dialogs answered in advance.
class TScriptedPrinting final : public TPrinting {
public:
    explicit TScriptedPrinting(bool hasPrinter) : Printer(hasPrinter) { SetPrinting(this); }
    ~TScriptedPrinting() override { SetPrinting(nullptr); }
    bool HasPrinter() override { return Printer; }
    bool SetupPrinter(QPrinter&) override
    {
        ++Setups;
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    bool Printer;
    std::deque<bool> Answers; // for the set-up dialogs, in order; cancelled when none is left
    int Setups = 0;
};

// The desktop-database tools recorded instead of started.
class TSilentDesktopTools final {
public:
    TSilentDesktopTools()
    {
        TFileType::SetToolRunner([this](const QString& program, const QStringList& arguments) {
            Started.append({program, arguments});
        });
    }
    ~TSilentDesktopTools() { TFileType::SetToolRunner(nullptr); }
    TSilentDesktopTools(const TSilentDesktopTools&) = delete;
    TSilentDesktopTools& operator=(const TSilentDesktopTools&) = delete;
    struct TRun {
        QString Program;
        QStringList Arguments;
    };
    QList<TRun> Started;
};
