#pragma once

// Backups of the program's database and the restore from one. Both copy
// through SQLite's online backup, so that the copy is consistent while other
// windows or programs use the database, and both write beside the target and
// rename, so that a failure at any moment leaves the old file whole.

#include "base/Errors.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Why a backup or a restore did not happen, for the line under the window's
// message.
class TBackupError final : public TError {
public:
    using TError::TError;
};

// The percent done of a long copy, for a progress bar. It may throw to stop
// the copy: what was written is removed and the database is left as it was.
using TCopyProgress = std::function<void(int percent)>;

class TDbBackup final {
public:
    // The year, month, day, hour and minute, each without leading zeros:
    // 14:03 on 25 December 2024 gives "20241225143". Two moments can give one
    // text (1 Nov 1:05 and 11 Jan 1:05 alike), so a name made of it may exist.
    static QString Stamp(const QDateTime& time);
    // The backup the program proposes in folder: the stamp of now and ".bak".
    static QString ProposedPath(const QString& folder);
    // base + suffix in folder, or base + "-2" + suffix and so on when taken.
    static QString FreeName(const QString& folder, const QString& base, const QString& suffix);

    // The database as it is now into target, which is replaced when it
    // exists (ask first). Throws TBackupError with the reason.
    static void Backup(const QString& target, const TCopyProgress& progress = {});

    // Why file cannot be restored: missing, no SQLite database, damaged, not
    // this program's or of a newer version. Empty when it can.
    static QString RestoreRefusal(const QString& file);

    // Puts file in the place of the database: checked first; the database
    // saved as "还原前自动备份-" + stamp + ".bak" in its folder; file copied
    // beside it, brought up to this version and renamed over it, the
    // connection closed around the rename. Returns the safety copy's path,
    // empty when there was no database to keep. Throws TBackupError; the
    // database is then as it was.
    static QString Restore(const QString& file, const TCopyProgress& progress = {});
};
