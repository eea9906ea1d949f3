#include "foundation/Passwords.h"

#include "foundation/Database.h"
#include "foundation/VbText.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLibrary>
#include <QList>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <future>
#include <openssl/evp.h>
#include <thread>
#include <vector>

namespace velk {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// A card's password is checked at the open of every guest with the card, which must stay within
// a few milliseconds (about 4 ms here); an operator's only at login and password change.
constexpr int kCardIterations = 10000;
constexpr int kOperatorIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Marks the error, so that it is shown as the plain cause it is, not as a database fault.
constexpr QLatin1StringView kHashingErrorCode("velk-password-hashing");

struct KeyDerivation {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    QString why; // when the two are missing
};

// OpenSSL's crypto library is loaded at the first password hashed or checked. Linked, it would
// be loaded at every start, before the login window shows, for a check made only at its OK.
const KeyDerivation& keyDerivation()
{
    static const KeyDerivation loaded = [] {
        KeyDerivation kd;
        QLibrary lib(QStringLiteral("crypto"), 3);
        if (lib.load()) {
            kd.pbkdf2 = reinterpret_cast<decltype(kd.pbkdf2)>(lib.resolve("PKCS5_PBKDF2_HMAC"));
            kd.sha256 = reinterpret_cast<decltype(kd.sha256)>(lib.resolve("EVP_sha256"));
        }
        if (!kd.pbkdf2 || !kd.sha256) {
            // A library of that name without the functions has no better error to give.
            const QString detail = lib.isLoaded()
                                       ? QStringLiteral("其中没有 PKCS5_PBKDF2_HMAC 或 EVP_sha256")
                                       : lib.errorString();
            kd = {};
            kd.why = QStringLiteral("口令无法加密或核对：OpenSSL 的加密库 libcrypto.so.3 "
                                    "无法载入（%1）。请安装 libssl3。")
                         .arg(detail);
        }
        return kd;
    }();
    return loaded;
}

// The key, or nothing when the library is missing or the derivation failed.
QByteArray derive(const QString& text, const QByteArray& salt, int iterations)
{
    const KeyDerivation& kd = keyDerivation();
    if (!kd.pbkdf2)
        return {};
    const QByteArray pass = text.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (kd.pbkdf2(pass.constData(), static_cast<int>(pass.size()),
                  reinterpret_cast<const unsigned char*>(salt.constData()),
                  static_cast<int>(salt.size()), iterations, kd.sha256(), kKeyBytes,
                  reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

// Compares in a time that tells nothing of where two keys differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Texts that matched a stored hash lately, as digests: the settlement checks the card again
// that its open checked a while ago, and the key derivation is slow on purpose.
QHash<QString, QByteArray>& verified()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

QByteArray digestOf(const QString& stored, const QString& text)
{
    return QCryptographicHash::hash((stored + QChar(0) + text).toUtf8(),
                                    QCryptographicHash::Sha256);
}

struct PlainRow {
    QString table, keyColumn, passColumn;
    QVariant key;
    QString text; // the normalised plain password
    int iterations = 0;
    QString hash;
};

} // namespace

bool passwordHashingReady(QString* why)
{
    const KeyDerivation& kd = keyDerivation();
    if (why)
        *why = kd.why;
    return kd.pbkdf2 != nullptr;
}

QSqlError passwordHashingError()
{
    QString why;
    if (passwordHashingReady(&why))
        why = QStringLiteral("口令无法加密。");
    return QSqlError(QString(), why, QSqlError::UnknownError, QString(kHashingErrorCode));
}

bool isPasswordHashingError(const QSqlError& error)
{
    return error.nativeErrorCode() == kHashingErrorCode;
}

QString hashPassword(const QString& text, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = derive(text, salt, iterations);
    if (key.isEmpty())
        return {};
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$')) && stored.count(QLatin1Char('$')) == 3;
}

bool passwordMatchesStored(const QString& text, const QString& stored)
{
    if (!isPasswordHash(stored))
        return text == stored;
    const QStringList parts = stored.split(QLatin1Char('$'));
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray digest = digestOf(stored, text);
    const auto seen = verified().constFind(stored);
    if (seen != verified().constEnd() && sameBytes(*seen, digest))
        return true;
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray typed = derive(text, QByteArray::fromBase64(parts[2].toLatin1()), iterations);
    const bool match = key.size() == kKeyBytes && sameBytes(key, typed);
    if (match) {
        if (verified().size() >= 512)
            verified().clear();
        verified().insert(stored, digest);
    }
    return match;
}

QString operatorPasswordText(const QString& typed) { return typed.trimmed().toUpper(); }

QString hashOperatorPassword(const QString& typed)
{
    return hashPassword(operatorPasswordText(typed), kOperatorIterations);
}

bool operatorPasswordMatches(const QString& typed, const QVariant& stored)
{
    const QString s = stored.isNull() ? QString() : stored.toString().trimmed();
    return passwordMatchesStored(operatorPasswordText(typed),
                                 isPasswordHash(s) ? s : operatorPasswordText(s));
}

QString cardPasswordText(const QString& typed) { return trimBlanks(typed); }

QString hashCardPasswordText(const QString& typed)
{
    return hashPassword(cardPasswordText(typed), kCardIterations);
}

namespace {

bool failed(QSqlError* error, const QSqlError& e)
{
    if (error)
        *error = e;
    return false;
}

// The operators' and cards' passwords still stored as typed, normalised as each is compared.
bool readPlainRows(QList<PlainRow>& rows, QSqlError* error)
{
    const struct {
        const char* table;
        const char* key;
        const char* pass;
        QString (*normalise)(const QString&);
        int iterations;
    } sources[] = {{"czyzd", "czy_name", "czy_pass", &operatorPasswordText, kOperatorIterations},
                   {"user_lb", "khao", "mm", &cardPasswordText, kCardIterations}};
    for (const auto& src : sources) {
        CachedQuery q(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL")
                .arg(QLatin1String(src.key), QLatin1String(src.pass), QLatin1String(src.table)));
        if (q.lastError().isValid())
            return failed(error, q.lastError());
        while (q.next()) {
            const QString stored = q.value(1).toString();
            if (isPasswordHash(stored))
                continue;
            rows << PlainRow{QString::fromLatin1(src.table),
                             QString::fromLatin1(src.key),
                             QString::fromLatin1(src.pass),
                             q.value(0),
                             src.normalise(stored),
                             src.iterations,
                             {}};
        }
    }
    return true;
}

// Each hash is slow on purpose; a hall's cards are hashed on every core.
bool hashRows(QList<PlainRow>& rows, QSqlError* error)
{
    const qsizetype workers = std::max<qsizetype>(
        1, std::min<qsizetype>(std::thread::hardware_concurrency(), rows.size()));
    std::vector<std::future<void>> jobs;
    for (qsizetype w = 0; w < workers; ++w)
        jobs.push_back(std::async(std::launch::async, [&rows, w, workers] {
            for (qsizetype i = w; i < rows.size(); i += workers)
                rows[i].hash = hashPassword(rows[i].text, rows[i].iterations);
        }));
    for (auto& j : jobs)
        j.wait();
    for (const PlainRow& r : std::as_const(rows))
        if (r.hash.isEmpty())
            return failed(error, passwordHashingError());
    return true;
}

// Replaces the rows' plain texts by their hashes in one transaction. The typed texts leave no
// copy in the file's free space, nor in the log afterwards.
bool writeHashes(const QList<PlainRow>& rows, QSqlError* error)
{
    QSqlQuery pragma(dbConn());
    pragma.exec(QStringLiteral("PRAGMA secure_delete"));
    const QVariant secureDelete = pragma.next() ? pragma.value(0) : QVariant(0);
    pragma.finish();
    pragma.exec(QStringLiteral("PRAGMA secure_delete=ON"));
    struct Restore {
        QSqlQuery& q;
        int value;
        ~Restore() { q.exec(QStringLiteral("PRAGMA secure_delete=%1").arg(value)); }
    } restore{pragma, secureDelete.toInt()};

    Transaction tx;
    if (!tx.ok())
        return failed(error, tx.lastError());
    for (const PlainRow& r : rows) {
        QSqlError e;
        // Only a row still holding a plain text: another desk may have upgraded it meanwhile.
        if (!runSql(
                QStringLiteral("UPDATE %1 SET %2=? WHERE %3=? AND %2 NOT LIKE 'pbkdf2-sha256$%'")
                    .arg(r.table, r.passColumn, r.keyColumn),
                {r.hash, r.key}, &e))
            return failed(error, e);
    }
    if (!tx.commit())
        return failed(error, tx.lastError());
    pragma.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    pragma.finish();
    return true;
}

} // namespace

bool upgradePlainPasswords(QSqlError* error)
{
    QList<PlainRow> rows;
    if (!readPlainRows(rows, error))
        return false;
    return rows.isEmpty() || (hashRows(rows, error) && writeHashes(rows, error));
}

} // namespace velk
