#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace velk {

// The rows the login window reads when it loads, and its rules.

struct LoginOperator {
    QString name;     // trimmed czy_name
    QString password; // trimmed czy_pass (its hash); a Null password is the empty text
    bool admin = false;
};

struct LoginShift {
    QString name; // trimmed lxname
    QTime start;  // invalid when Null or unreadable
    QTime end;
};

// The first row of mm; nothing reads these texts.
struct LoginMm {
    QString sdmm, closemm, exitstmm, lsmm;
};

QList<LoginOperator> readLoginOperators();
QList<LoginShift> readLoginShifts();
LoginMm readLoginMm(); // empty texts when mm has no row

// Index of the shift to preselect at time of day t: every shift whose start is at or before t
// and whose end is at or after it matches, and the last match wins; -1 when none.
int preselectShift(const QList<LoginShift>& shifts, const QTime& t);

// Trimmed and compared without regard to case, against the stored hash (or an older file's
// plain text).
bool loginPasswordMatches(const QString& typed, const QString& stored);

// The business date typed at login (yyyy-M-d or yyyy/M/d); nullopt when it cannot be read.
std::optional<QDate> parseBusinessDate(const QString& text);

// Password boxes of the login and the password change hold at most this many characters.
constexpr int kPasswordMaxLength = 9;

} // namespace velk
