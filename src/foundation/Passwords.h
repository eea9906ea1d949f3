#pragma once
// Passwords of operators and member cards are stored as a salted key-derivation hash:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>". Null still means "no password".

#include <QSqlError>
#include <QString>
#include <QVariant>

namespace velk {

// Whether passwords can be hashed and checked: the key derivation's library is loaded at the
// first need, not at the start. When it cannot be, why, as the message to show. Without it, a
// hash is an empty text and no stored hash matches.
bool passwordHashingReady(QString* why = nullptr);
// The error of a password that could not be hashed or checked, to show: why the library is
// missing.
QSqlError passwordHashingError();
bool isPasswordHashingError(const QSqlError& error);

QString hashPassword(const QString& text, int iterations);
bool isPasswordHash(const QString& stored);
// The text against a stored hash; a stored text that is no hash (a row of an older file not
// yet upgraded) is compared as it stands.
bool passwordMatchesStored(const QString& text, const QString& stored);

// Operators: trimmed and without regard to case, the same at login and at the password change.
QString operatorPasswordText(const QString& typed);
QString hashOperatorPassword(const QString& typed);
// A Null or blank stored password takes an empty entry.
bool operatorPasswordMatches(const QString& typed, const QVariant& stored);

// Member cards: trimmed of blanks (tabs count); case counts. A card password box takes at most
// kCardPasswordMaxLength characters (the column holds the hash, not the password).
constexpr int kCardPasswordMaxLength = 20;
QString cardPasswordText(const QString& typed);
QString hashCardPasswordText(const QString& typed);

// Replaces the plain passwords of an older file (operators and member cards) by their hashes,
// in one transaction. True when there was nothing to do or all were replaced.
bool upgradePlainPasswords(QSqlError* error = nullptr);

} // namespace velk
