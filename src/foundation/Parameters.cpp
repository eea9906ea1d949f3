/*
 * Keeps the system parameters read from the stcs table's "st" rows in one shared SystemParameters,
 * plus the default rows, value checks and the parameter window's reads and writes. A binding table
 * maps each key text to a field and a conversion kind. apply converts a row's value by that kind.
 * LoadSystemParameters falls back to the default row's value, or to the initial value, when
 * conversion fails, then replaces params() as a whole. AddMissingParameterRows inserts the default
 * rows missing from the table, group by group.
 */
#include "foundation/Parameters.h"

#include "foundation/Database.h"
#include "foundation/TypedNumbers.h"
#include "foundation/VbText.h"

#include <QSqlQuery>
#include <cmath>
#include <functional>
#include <optional>

namespace velk {

SystemParameters& params()
{
    // A function-local static built at the first call; every caller shares this one object.
    static SystemParameters p;
    return p;
}

const QList<QList<DefaultParameterRow>>& defaultParameterGroups()
{
    // Each inner list is one group, and only its first row's sm decides whether the group is
    // added. Row fields are sm, lx, valuenr and tooltiptext in that order. The "dkq" rows have no
    // binding, so LoadSystemParameters never reads them.
    static const QList<QList<DefaultParameterRow>> groups = {
        {{QStringLiteral("跨时段计费最低计费标准方式"), QStringLiteral("st"), QStringLiteral("1"),
          QStringLiteral(
              "0前段后段都使用最低计费标准  1前段使用最低计费标准 2 后段使用最低计费标准")}},
        {{QStringLiteral("不计费分钟数"), QStringLiteral("st"), QStringLiteral("5"),
          QStringLiteral("少于5分钟不计费 则输入5 即可")}},
        {{QStringLiteral("串口读卡器使用标记"), QStringLiteral("dkq"), QStringLiteral("0"),
          QStringLiteral("0不使用， 1为使用")},
         {QStringLiteral("读卡器串口号设置"), QStringLiteral("dkq"), QStringLiteral("2"),
          QStringLiteral("1 为COM1 2为COM2")},
         {QStringLiteral("读卡器传输速率"), QStringLiteral("dkq"), QStringLiteral("1200,n,8,1"),
          QStringLiteral("1200,n,8,1")},
         {QStringLiteral("读卡器输入缓冲区大小"), QStringLiteral("dkq"), QStringLiteral("5"),
          QStringLiteral("设置读卡器读入缓冲大小 如6")}},
        {{QStringLiteral("会员卡号长度"), QStringLiteral("st"), QStringLiteral("10"),
          QStringLiteral("设置会员卡号长度")},
         {QStringLiteral("会员押金金额"), QStringLiteral("st"), QStringLiteral("50"),
          QStringLiteral("设置会员押金金额")},
         {QStringLiteral("结帐是否清除显示"), QStringLiteral("st"), QStringLiteral("0"),
          QStringLiteral("设置结帐是否清除显示  0不清除 1为清除")}},
        {{QStringLiteral("报表是否使用结帐标记"), QStringLiteral("st"), QStringLiteral("0"),
          QStringLiteral("报表是否使用结帐标记 0不使用 1使用")}},
        {{QStringLiteral("结算精度设置"), QStringLiteral("st"), QStringLiteral("0"),
          QStringLiteral("结算精度设置 0元 1角 3分")},
         {QStringLiteral("提醒时间到达是否提示结帐"), QStringLiteral("st"), QStringLiteral("0"),
          QStringLiteral("0不提示  1提示")}},
        {{QStringLiteral("是否自动备份数据库"), QStringLiteral("st"), QStringLiteral("0"),
          QStringLiteral("0不自动备份  1 退出自动备份数据")}},
        {{QStringLiteral("2型打印机字号设置"), QStringLiteral("st"), QStringLiteral("10"),
          QStringLiteral("选择2型打印机字号设置")}},
        {{QStringLiteral("网格高度"), QStringLiteral("st"), QStringLiteral("450"),
          QStringLiteral("设置显示网格高度")}},
    };
    return groups;
}

namespace {

// Linear search over all groups; the first row whose sm equals key wins. Keys without a default
// row, such as 公司名称, give nullopt.
std::optional<QString> defaultValueOf(const QString& key)
{
    for (const auto& group : defaultParameterGroups())
        for (const auto& row : group)
            if (row.sm == key)
                return row.valuenr;
    return std::nullopt;
}

// A yes/no value: any number, non-zero is yes.
std::optional<bool> toYesNo(const QString& text)
{
    // For example, "1" and " -2 " give true, "0.0" gives false, and "yes" gives nullopt; infinite
    // and NaN results are refused too.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v != 0;
}

// A 16-bit whole number; fractions round half to even.
std::optional<qint16> toInt16(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // The range test comes after rounding: 32767.4 becomes 32767 and is kept, while 32767.6
    // becomes 32768 and is refused.
    const double r = roundHalfEven(v, 0);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return static_cast<qint16>(r);
}

// Chooses both the converter and the setter that apply uses.
enum class Kind { Text, YesNo, Int16 };

// Only the setter matching kind is filled; the other two are empty std::function objects, and
// apply never calls them.
struct KeyBinding {
    const char16_t* key;
    Kind kind;
    std::function<void(SystemParameters&, const QString&)> setText;
    std::function<void(SystemParameters&, bool)> setBool;
    std::function<void(SystemParameters&, qint16)> setInt;
};

// Each macro builds a KeyBinding whose single lambda writes field f. They are undefined right
// after the table.
#define VELK_TEXT(k, f)                                                                            \
    {                                                                                              \
        k, Kind::Text, [](SystemParameters& p, const QString& v) { p.f = v; }, {}, {}              \
    }
#define VELK_BOOL(k, f)                                                                            \
    {                                                                                              \
        k, Kind::YesNo, {}, [](SystemParameters& p, bool v) { p.f = v; }, {}                       \
    }
#define VELK_INT(k, f)                                                                             \
    {                                                                                              \
        k, Kind::Int16, {}, {}, [](SystemParameters& p, qint16 v) { p.f = v; }                     \
    }

const QList<KeyBinding>& bindings()
{
    // Rows whose trimmed sm is not listed here are ignored by the load. dkqUse has no entry.
    static const QList<KeyBinding> b = {
        VELK_TEXT(u"公司名称", coName),
        VELK_TEXT(u"地址", coAddress),
        VELK_TEXT(u"电话", coTel),
        VELK_BOOL(u"灯光控制", lampControl),
        VELK_TEXT(u"打印机类型", printerType),
        VELK_BOOL(u"账单是否预览", billPreview),
        VELK_TEXT(u"存款口令", depositPass),
        VELK_BOOL(u"打印时是否要选择打印机", choosePrinter),
        VELK_INT(u"跨时段计费最低计费标准方式", minChargeMode),
        VELK_INT(u"不计费分钟数", freeMinutes),
        VELK_INT(u"会员卡号长度", cardNoLen),
        VELK_INT(u"会员押金金额", memberDeposit),
        VELK_BOOL(u"结帐是否清除显示", clearOnSettle),
        VELK_BOOL(u"报表是否使用结帐标记", reportUseMark),
        VELK_INT(u"结算精度设置", settlePrecision),
        VELK_BOOL(u"提醒时间到达是否提示结帐", remindSettle),
        VELK_BOOL(u"是否自动备份数据库", autoBackup),
        VELK_INT(u"2型打印机字号设置", printer2FontSize),
        VELK_INT(u"网格高度", gridRowHeight),
    };
    return b;
}

#undef VELK_TEXT
#undef VELK_BOOL
#undef VELK_INT

// Stores value under the binding; false when it cannot be converted.
bool apply(SystemParameters& p, const KeyBinding& b, const QVariant& value)
{
    // An SQL Null counts as unconvertible for every kind, so the load falls back for it.
    if (value.isNull())
        return false;
    const QString text = value.toString();
    switch (b.kind) {
    case Kind::Text:
        b.setText(p, text);
        return true;
    case Kind::YesNo:
        if (auto v = toYesNo(text)) {
            b.setBool(p, *v);
            return true;
        }
        return false;
    case Kind::Int16:
        if (auto v = toInt16(text)) {
            b.setInt(p, *v);
            return true;
        }
        return false;
    }
    // Reached only for a Kind value outside the three cases.
    return false;
}

const KeyBinding* bindingFor(const QString& key)
{
    // Compares against each key text in turn and returns nullptr for an unknown key.
    for (const KeyBinding& b : bindings())
        if (key == QString::fromUtf16(b.key))
            return &b;
    return nullptr;
}

} // namespace

bool isParameterValueValid(const QString& lx, const QString& sm, const QString& value)
{
    // Rows of other groups, and "st" rows without a binding, accept any text.
    if (lx != QStringLiteral("st"))
        return true;
    const KeyBinding* b = bindingFor(trimBlanks(sm));
    if (!b)
        return true;
    switch (b->kind) {
    case Kind::Text:
        return true;
    case Kind::YesNo:
        return toYesNo(value).has_value();
    case Kind::Int16: {
        // Every whole-number parameter is a count, a size or a choice: none is negative.
        const std::optional<qint16> v = toInt16(value);
        // All three tests must pass: "40000" fails toInt16, and "-1" fails the non-negative test.
        return typedDecimal(value) && v && *v >= 0;
    }
    }
    return true;
}

QList<ParameterRow> readParameterRows()
{
    QList<ParameterRow> rows;
    // The "dkset" rows are left out, and ordering by id lists rows in insertion order.
    CachedQuery q(QStringLiteral("SELECT id, lx, sm, valuenr, tooltiptext FROM stcs "
                                 "WHERE lx<>? ORDER BY id"),
                  {QStringLiteral("dkset")});
    while (q.next())
        rows << ParameterRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4)};
    return rows;
}

bool writeParameterValues(const QList<ParameterValue>& values, QSqlError* error)
{
    // An early return skips commit. For a failed UPDATE, runSql fills error.
    Transaction t;
    if (!t.ok()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    for (const ParameterValue& v : values)
        if (!runSql(QStringLiteral("UPDATE stcs SET valuenr=? WHERE id=?"),
                    {trimBlanks(v.text), v.id}, error))
            return false;
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}

QStringList LoadSystemParameters()
{
    // Starting from a fresh struct means a key absent from the table ends up with its initial
    // value, not the previous load's. dkqUse is carried over because no row sets it.
    SystemParameters p; // initial values: empty, false, 0; freeMinutes 5
    p.freeMinutes = 5;
    p.dkqUse = params().dkqUse;
    QStringList replaced;
    CachedQuery q(QStringLiteral("SELECT sm, valuenr FROM stcs WHERE lx=? ORDER BY id"),
                  {QStringLiteral("st")});
    // Rows come in id order, so a later row with the same key overwrites an earlier one.
    while (q.next()) {
        const QString key = trimBlanks(q.value(0).toString());
        if (const KeyBinding* bp = bindingFor(key)) {
            const KeyBinding& b = *bp;
            // Example: 会员卡号长度 holding "x" fails, then takes its default "10". 灯光控制 holding "x" has
            // no default row, so it takes "0" and becomes false. Either way the key is listed in
            // replaced.
            if (!apply(p, b, q.value(1))) {
                // A bad value must not stop the start: the default row's value stands in, or
                // the initial value for a key that has no default row.
                replaced << key;
                const auto d = defaultValueOf(key);
                if (!d || !apply(p, b, *d))
                    apply(p, b, b.kind == Kind::Text ? QString() : QStringLiteral("0"));
            }
        }
    }
    // params() is assigned only after the whole read, so it never holds a half-loaded set. A query
    // that yields no rows resets every loaded field.
    params() = p;
    return replaced;
}

int AddMissingParameterRows()
{
    // All inserts share one transaction.
    Transaction t;
    int added = 0;
    for (const auto& group : defaultParameterGroups()) {
        // Every group in the default table has at least one row, so first() is safe here.
        const QString first = group.first().sm;
        // Matches on sm alone, whatever the row's lx.
        if (scalar(QStringLiteral("SELECT count(*) FROM stcs WHERE sm=?"), {first}).toInt() > 0)
            continue;
        for (const DefaultParameterRow& row : group) {
            // The first row is known to be missing from the group test. Each later row is checked
            // on its own: if 会员卡号长度 is missing but 会员押金金额 exists, only the missing rows of that
            // group are inserted.
            if (row.sm != first &&
                scalar(QStringLiteral("SELECT count(*) FROM stcs WHERE sm=?"), {row.sm}).toInt() >
                    0)
                continue;
            // A failed insert does not stop the loop; it just isn't counted.
            if (runSql(
                    QStringLiteral("INSERT INTO stcs(sm,valuenr,lx,tooltiptext) VALUES(?,?,?,?)"),
                    {row.sm, row.valuenr, row.lx, row.tooltiptext}))
                ++added;
        }
    }
    // A failed commit reports 0 even when inserts succeeded.
    return t.commit() ? added : 0;
}

} // namespace velk
