#pragma once
#include <QSqlError>
#include <QString>
#include <optional>

namespace velk {

// Outcome of checking a member card and its password.
struct MemberCardCheck {
    bool accepted = false;
    QString kind;                   // klx of an accepted card (the settlement's cardKind)
    std::optional<double> discount; // the card's own discount in tenths, when above 0
    QSqlError error;                // set when the lookup itself failed (the card is then refused)
};

// A card is accepted when it exists and either has no password or its password equals the
// typed one, both without surrounding blanks (tabs count), case counting; the stored password is
// a hash (see hashCardPassword). A card without a kind is refused.
MemberCardCheck CheckMemberCard(const QString& card, const QString& password);

// The value to store in user_lb.mm for a card password typed in the card editor (Null stays
// "no password"): a salted hash of the password without its surrounding blanks.
QString hashCardPassword(const QString& password);

} // namespace velk
