#pragma once
#include "foundation/Outcome.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <functional>

namespace velk {

// The backup file of the database in folder at a time: the folder, the word "data", the year,
// month, day and hour without padding or separators, and ".bak". The word follows the folder
// as it stands: a folder ending in "/" gets the file inside it, any other beside it.
QString backupTargetName(const QString& folder, const QDateTime& when);

// Writes a consistent copy of dbConn to target through SQLite's own backup (VACUUM INTO),
// replacing an older file of that name only by renaming the finished, synced copy over it.
bool backupDatabaseTo(const QString& target, QString* error);

// The moments a killed backup is tested at: its copy written but not synced, and synced but not
// yet renamed into place.
enum class BackupStep { Sync, Rename };
// Tests only: the backup stops where the hook answers true, leaving its files as a killed
// program would; nullptr for none.
void setBackupStopHook(std::function<bool(BackupStep)> hook);

// Backs the database up to the file named from the session's folder and the clock. The outcome
// tells the operator where it went (a notice), or why it failed (refused); both are shown.
Outcome BackupDatabase();

// Deletes the settled bill rows whose business date lies before the given date, in one
// transaction. Goods rows are kept: the stock balance is computed from their whole history.
bool purgeSettledBills(const QDate& before, QSqlError* error = nullptr, int* removed = nullptr);

// Makes fullName the database of the next start: refused (false, the reason in *error, the
// settings left alone) when it is not a velk database; otherwise its folder, with a final
// "/", goes to the "path" setting and its file name to "data".
bool saveDatabaseLocation(const QString& fullName, QString* error = nullptr);

} // namespace velk
