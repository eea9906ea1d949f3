/*
 * Checks a card number and typed password against user_lb and reports acceptance, the card kind
 * and its discount. hashCardPassword wraps the hashing used to store a password.
 */
#include "charging/MemberCard.h"

#include "foundation/Database.h"
#include "foundation/Passwords.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

MemberCardCheck CheckMemberCard(const QString& card, const QString& password)
{
    MemberCardCheck r;
    CachedQuery q(QStringLiteral("SELECT mm, klx, zk FROM user_lb WHERE khao=?"), {card});
    if (q.lastError().isValid()) {
        r.error = q.lastError();
        return r;
    }
    // An unknown card is refused with no error.
    if (!q.next())
        return r;
    const QVariant mm = q.value(0);
    // A Null mm means no password. A stored value that is not a hash is compared as plain text
    // after cardPasswordText.
    if (!mm.isNull()) {
        const QString stored = mm.toString();
        if (!passwordMatchesStored(cardPasswordText(password),
                                   isPasswordHash(stored) ? stored : cardPasswordText(stored))) {
            // A mismatch against a hash while hashing is not ready gives an error rather than a
            // plain refusal.
            if (isPasswordHash(stored) && !passwordHashingReady())
                r.error = passwordHashingError(); // unchecked is not wrong
            return r;
        }
    }
    if (q.value(1).isNull())
        return r;
    r.accepted = true;
    r.kind = q.value(1).toString();
    const QVariant zk = q.value(2);
    // A Null or non-positive zk leaves discount empty.
    if (!zk.isNull() && zk.toDouble() > 0)
        r.discount = zk.toDouble();
    return r;
}

QString hashCardPassword(const QString& password) { return hashCardPasswordText(password); }

} // namespace velk
