#pragma once
#include <QString>

class QObject;
class QSettings;
class QThread;

namespace velk {

// The settings store of the database location.
QSettings* openSettings(QObject* parent = nullptr);
QString settingsGroup(); // "main_path"

struct DbLocation {
    QString folder;
    QString file;
    QString path;
    bool isDefault = false;
};

QString defaultDbFileName(); // "dorvserver.db"

// Where the database is: the "path" and "data" settings, or the default file in programDir.
DbLocation resolveDbLocation(const QString& settingsPath, const QString& settingsData,
                             const QString& programDir);
DbLocation resolveDbLocation(const QString& programDir);

// The short date style the program shows dates in.
QString shortDatePattern();
// Replaces it (tests drive the refusal with a short style).
void setShortDatePattern(const QString& pattern);

// True when today's date in the short date style has at least 9 characters; otherwise shows
// the message and returns false.
bool CheckDateFormat();

// Runs the start-up up to the login: date format, location, connection (the default file is
// made when missing), parameters. On a failure the message has been shown and false returned.
bool startUp(const QString& programDir);

// Reads every page of the database file at path on a thread of its own and shows the damage
// it finds, if any; returns at once with the thread, which deletes itself when done. The
// start-up checks only what the desk needs first.
QThread* checkFileInBackground(const QString& path);

// Ends the program (replaceable, so that tests can see it).
void endProgram();
void setEndProgramHandler(void (*handler)());

} // namespace velk
