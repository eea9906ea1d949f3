#pragma once
// Member cards: issue and edit a card with its checks, top a card up, delete a card. Each
// operation is one transaction on dbConn and reports what the window shows; nothing here shows
// a message itself.

#include "foundation/Money.h"
#include "foundation/Outcome.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace velk {

// The card editor's boxes Txtzzd(0..18) by index; the stored ones name their user_lb column.
enum CardBox {
    BoxKhao = 0,
    BoxYhm = 1,
    BoxMm = 2,
    BoxMmAgain = 3, // not stored
    BoxSfzh = 4,
    BoxCsrc = 5,
    BoxZz = 6,
    BoxYk = 7,
    BoxJs = 8,
    BoxZt = 9,
    BoxYxrc = 10,
    BoxZk = 11,
    BoxJbr = 12,
    BoxBz = 13,
    BoxKlx = 14,
    BoxJelj = 15,
    BoxDjsj = 16, // never stored
    BoxCtDm = 17, // never stored
    BoxJslj = 18,
    CardBoxCount = 19
};

// What the card editor holds: the texts of its boxes (zt and klx in boxes 9 and 14, as their
// combos show them), the sex combo and the member check box.
struct MemberCardForm {
    std::array<QString, CardBoxCount> box;
    QString xb;
    bool hybj = false;
};

// A new card as the editor proposes it: the first card after the editor opens is a "优惠卡",
// every following one a "机时卡".
MemberCardForm newMemberCardForm(bool firstOfEditor);

// The stored card, or nothing when there is none (error set when the read failed). The password
// box stays empty: what is stored is no typed text.
std::optional<MemberCardForm> loadMemberCard(const QString& khao, QSqlError* error = nullptr);

// True when no card has the number (card_check).
bool cardNumberFree(const QString& khao);
// The card kinds in table order.
QStringList cardKinds();

// A date as typed: yyyy-M-d or yyyy-MM-dd, blanks around allowed, and a real calendar day.
std::optional<QDate> parseTypedDate(const QString& text);

// The value stored in user_lb.mm for a card password typed in the editor: its salted hash, Null
// for none, and an empty text when it cannot be hashed.
QVariant storedCardPassword(const QString& text);

struct CardSaveResult {
    Outcome outcome;       // ok, a refusal, or the database error of a failed store
    int box = -1;          // the box a refusal is about (the window focuses it)
    bool inserted = false; // a new card row (with its "开户" income row) was stored
};

// Saves the editor's card: original is the number of the card being edited, empty for a new
// card. Runs the checks in the editor's order (an empty amount, hours or discount box becomes
// "0", a box that is not a number is emptied: form shows the result), refuses a negative amount
// or hours on a new card, a discount outside 0 to 10 tenths, a number taken by another card and
// a typed password not confirmed, then stores the card and, for a new card, its "开户" income
// row in one transaction. An edited card whose password box is left empty keeps its password.
// An edit never writes the balance, the hours or the accumulated totals: the settlement owns
// them while the editor is open.
CardSaveResult saveMemberCard(MemberCardForm& form, const QString& original, const QDate& rc,
                              const QString& czyname);

// How a top-up ended.
struct TopUpResult {
    enum class Status { Done, Ignored, Refused };
    Status status = Status::Ignored;
    Outcome outcome; // the refusal or the database error
    int box = -1;    // 0 credited, 1 paid: the box a refusal is about
    bool done() const { return status == Status::Done; }
};

// Puts credited on the card khao (the balance raised in the database, so a settlement's debit
// in the meantime is kept) and books paid with credited beside it as a "加款" income row, in
// one transaction. An empty credited box does nothing; an amount that is not a number or is
// negative is refused.
TopUpResult topUpMemberCard(const QString& khao, const QString& credited, const QString& paid,
                            const QDate& rc, const QString& czyname);

// Deletes the card row khao (only the card: its bills and income rows stay).
Outcome deleteMemberCard(const QString& khao);

} // namespace velk
