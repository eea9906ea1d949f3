#pragma once
// Goods vouchers: stock received (ckv_sr) and goods sold (ckv_zc), either to a table in use,
// where the row waits for the table's settlement, or over the counter, settled at once with its
// income row. Every voucher line is its own voucher with its own number; rows are kept in
// number order. Also the goods lookups the voucher window and the goods picker use.

#include "foundation/Money.h"
#include "foundation/Outcome.h"

#include <QDate>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace velk {

enum class VoucherMode { StockIn, Sale };

// "sr" is stock received; anything else is a sale, as the front desk only sets "sr" or "zc".
VoucherMode voucherModeOf(const QString& spgl_mode);
QString voucherTableName(VoucherMode mode); // "ckv_sr" or "ckv_zc"

// A goods line of the catalogue as a lookup finds it.
struct GoodsPick {
    QString name;
    Money price; // spdj; 0 when it has none
};

// The first goods (in catalogue order) whose code, short code or name is text; compared
// without regard to case. Nothing for an empty text or no match.
std::optional<GoodsPick> LookUpGoods(const QString& text, QSqlError* error = nullptr);
// The first goods of that exact name, in catalogue order.
std::optional<GoodsPick> goodsByName(const QString& name, QSqlError* error = nullptr);
// Every goods name in catalogue order, for the goods picker.
QStringList goodsNames();

// The tables with an open bill, in table order.
QStringList openBillTables();

// The amount box's text for a count and a price: count x price, unrounded, as its plain text
// ("7.5"), each read as the number its text begins with, sign included; nothing when either box
// is empty.
std::optional<QString> voucherAmountText(const QString& count, const QString& price);

// A stored price or amount as the voucher's boxes show it: "0.00", halves away from zero
// (vbFormat); empty for Null.
QString voucherMoneyText(const QVariant& stored);

// What the boxes of the voucher window hold at Save.
struct VoucherInput {
    QString date;    // Txtzzd_1; empty: the business date
    QString goods;   // Txtzzd_2: goods code, short code or name
    QString count;   // Txtzzd_3
    QString price;   // Txtzzd_4
    QString amount;  // Txtzzd_5
    QString handler; // Txtzzd_6 (jsr)
    QString maker;   // Txtzzd_7 (czyname)
    QString remarks; // Txtzzd_8 (abs)
    QString payment; // Txtzzd_9 (fkfs), sales only
    QString table;   // Combzhao, sales only: empty is a counter sale
};

struct VoucherSaveResult {
    Outcome outcome;
    qint64 id = 0;  // the stored row
    int number = 0; // its dj_id
    bool ok() const { return outcome.isOk(); }
};

// The voucher rows of one mode, with the business date and operator of the session.
class Vouchers {
public:
    explicit Vouchers(VoucherMode mode) : m_mode(mode) {}
    VoucherMode mode() const { return m_mode; }
    QString table() const { return voucherTableName(m_mode); }

    // The number a new voucher gets: the largest stored one + 1, or 1.
    int nextNumber(QSqlError* error = nullptr) const;

    // Rows in number order, addressed by id; 0 when there is none.
    qint64 firstId() const;
    qint64 lastId() const;
    qint64 nextId(qint64 id) const;
    qint64 previousId(qint64 id) const;
    QSqlRecord row(qint64 id) const;

    // The first refusal of the boxes, without the database's checks; empty when none.
    static Outcome check(const VoucherInput& in);

    // Stores a new voucher (editId 0) or the edited row editId, in one transaction. A sale to a
    // table takes the table's open bill as it is now; a counter sale is settled at once with its
    // income row, and an edited one books only the change of its amount. A settled sale keeps its
    // table or counter; its table cannot be changed.
    VoucherSaveResult save(const VoucherInput& in, qint64 editId = 0) const;

    // The refusal of deleting the row: a settled sale. Empty when it may go.
    Outcome deleteRefusal(qint64 id) const;
    Outcome remove(qint64 id) const;

private:
    Outcome saveChecked(const VoucherInput& in, qint64 editId, VoucherSaveResult& res) const;
    Outcome writeRow(const QList<QPair<QString, QVariant>>& fields, const QSqlRecord& old,
                     qint64 editId, VoucherSaveResult& res) const;

    VoucherMode m_mode;
};

// The messages of the voucher checks.
namespace VoucherText {
inline const QString goodsEmpty = QStringLiteral("商品不能为空，请输入，再保存");
inline const QString badDate = QStringLiteral("日期格式错误，请重新输入，再保存");
inline const QString badCount = QStringLiteral("数量 请输入数字，请重新输入，再保存");
inline const QString badPrice = QStringLiteral("单价 请输入数字，请重新输入，再保存");
inline const QString badAmount = QStringLiteral("金额 请输入数字，请重新输入，再保存");
inline const QString countNotPositive = QStringLiteral("数量必须大于零，请重新输入，再保存");
inline const QString negativePrice = QStringLiteral("单价不能小于零，请重新输入，再保存");
inline const QString negativeAmount = QStringLiteral("金额不能小于零，请重新输入，再保存");
inline const QString unknownGoods = QStringLiteral("商品输入错误，请重新输入!");
inline const QString tableNotOpen = QStringLiteral("所选台号没有开台，请重新选择台号，再保存");
inline const QString settledTable = QStringLiteral("当前数据已结帐，不能更改台号！");
inline const QString settledDelete = QStringLiteral("当前数据已结帐不能删除！");
inline const QString deleteQuestion = QStringLiteral("确认删除当前数据吗？");
inline const QString gone = QStringLiteral("当前数据已不存在！");
} // namespace VoucherText

} // namespace velk
