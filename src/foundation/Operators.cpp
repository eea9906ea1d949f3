/*
 * Reads and writes operator rows of czyzd: name, password hash, the sys_tag flag, discount zk and
 * five rights columns. rightsGroups is a fixed table; each group pairs a box index 0..4 with one
 * of those columns and lists the captions of its items. buildRights turns the checked items into
 * letters A, B, C… in box order, and hasRightsLetter tests for one. addOperator stores names
 * trimmed. The password functions match names trimmed and without regard to case, while
 * loadOperator, storeRights, storeDiscount, clearPassword and deleteOperator match the exact text.
 */
#include "foundation/Operators.h"

#include "foundation/Database.h"
#include "foundation/Passwords.h"
#include "foundation/TypedNumbers.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

const QList<RightsGroup>& rightsGroups()
{
    static const QList<RightsGroup> groups = {
        {0,
         "zhda",
         "Check_khda",
         QStringLiteral("会员管理"),
         {QStringLiteral("会员登记"), QStringLiteral("台位设置"),
          QStringLiteral("台位时段收费设置"), QStringLiteral("清空历史数据"),
          QStringLiteral("系统参数设置"), QStringLiteral("计费方案设定"), QStringLiteral("结账"),
          QStringLiteral("交接班报告")},
         5,
         5,
         true},
        {1,
         "fjda",
         "Check_fjda",
         QStringLiteral("商品管理"),
         {QStringLiteral("商品类别设置"), QStringLiteral("商品进货"), QStringLiteral("商品销货"),
          QStringLiteral("商品销售表"), QStringLiteral("服务器上机日志"),
          QStringLiteral("客户机上机日志")},
         5,
         2,
         true},
        {2,
         "zwcl",
         "Check_zwcl",
         QStringLiteral("操作员管理"),
         {QStringLiteral("操作员设置"), QStringLiteral("操作员日志"),
          QStringLiteral("营业收入统计"), QStringLiteral("商品销售统计"),
          QStringLiteral("商品明细"), QStringLiteral("部门领用"), QStringLiteral("商品日报"),
          QStringLiteral("部门日消费报表"), QStringLiteral("商品盘点"), QStringLiteral("商品库存"),
          QStringLiteral("日成本报告")},
         10,
         1,
         true},
        {3,
         "bbsc",
         "Check_bbsc",
         QStringLiteral("销售处理"),
         {QStringLiteral("填制销售单"), QStringLiteral("销售单审核"),
          QStringLiteral("部门销售汇总表"), QStringLiteral("部门商品日销售"),
          QStringLiteral("部门商品结存表")},
         4,
         4,
         false},
        {4,
         "xtgl",
         "Check_xtgl",
         QStringLiteral("查  询"),
         {QStringLiteral("当班营业报表"), QStringLiteral("当日营业报表"),
          QStringLiteral("营业收入统计"), QStringLiteral("商品销售统计"),
          QStringLiteral("会员消费明细"), QStringLiteral("会员消费汇总")},
         5,
         5,
         true},
    };
    return groups;
}

const RightsGroup* rightsGroupByCaption(const QString& caption)
{
    // A group whose shown flag is false is never found by caption, although rightsGroupByBox still
    // returns it.
    for (const RightsGroup& g : rightsGroups())
        if (g.shown && g.caption == caption)
            return &g;
    return nullptr;
}

const RightsGroup* rightsGroupByBox(int box)
{
    for (const RightsGroup& g : rightsGroups())
        if (g.box == box)
            return &g;
    return nullptr;
}

QString buildRights(const QList<bool>& checked, int lastLettered)
{
    // Starts as an empty text that is not null, so a row with nothing checked is still written as
    // text.
    QString s = QStringLiteral("");
    // Items past lastLettered get no letter: checked {true,false,true,true} with lastLettered 2
    // gives "AC".
    for (int i = 0; i <= lastLettered && i < checked.size(); ++i)
        if (checked[i])
            s += QChar(u'A' + i);
    return s;
}

bool hasRightsLetter(const QString& rights, int index)
{
    // Index 2 looks for 'C' anywhere in the text, so the order of the letters does not matter.
    return rights.trimmed().contains(QChar(u'A' + index));
}

namespace {

// Indexed by box; the order must follow the rights columns in kSelect and the box numbers in
// rightsGroups.
const char* kFields[5] = {"zhda", "fjda", "zwcl", "bbsc", "xtgl"};

OperatorRecord recordFrom(const QSqlQuery& q)
{
    OperatorRecord r;
    r.name = q.value(0).toString();
    // pass and zk stay QVariants so that a Null can still be told apart from a stored value.
    r.pass = q.value(1);
    r.admin = q.value(2).toInt() != 0;
    r.zk = q.value(3);
    for (int i = 0; i < 5; ++i)
        r.rights[i] = q.value(4 + i);
    return r;
}

// recordFrom reads these columns by position, so changing the order here means changing it there
// as well.
const QString kSelect = QStringLiteral(
    "SELECT czy_name, czy_pass, sys_tag, zk, zhda, fjda, zwcl, bbsc, xtgl FROM czyzd");

bool ran(const QSqlQuery& q, QSqlError* error)
{
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    return true;
}

} // namespace

QList<OperatorRecord> loadOperators(QSqlError* error)
{
    QList<OperatorRecord> list;
    CachedQuery q(kSelect + QStringLiteral(" ORDER BY rowid"));
    // On failure the list is empty, just as when there are no operators; only *error tells the two
    // cases apart.
    if (!ran(q.query(), error))
        return list;
    while (q.next())
        list << recordFrom(q.query());
    return list;
}

bool loadOperator(const QString& name, OperatorRecord* out, QSqlError* error)
{
    CachedQuery q(kSelect + QStringLiteral(" WHERE czy_name=?"), {name});
    // False both on a failed query and on no such name, and *error is set only in the first case.
    if (!ran(q.query(), error) || !q.next())
        return false;
    if (out)
        *out = recordFrom(q.query());
    return true;
}

bool storeRights(const QString& name, int box, const QVariant& rights, QSqlError* error)
{
    // A box outside 0..4 gives false with *error left untouched.
    if (box < 0 || box > 4)
        return false;
    // An empty text must stay a text: the driver would write a null string as Null.
    QVariant value = QVariant(QMetaType(QMetaType::QString));
    // A Null rights value stays Null. Any other value is written as its text, with a null text
    // turned into the empty text.
    if (!rights.isNull())
        value = rights.toString().isNull() ? QStringLiteral("") : rights.toString();
    CachedQuery q(
        QStringLiteral("UPDATE czyzd SET %1=? WHERE czy_name=?").arg(QLatin1String(kFields[box])),
        {value, name});
    return ran(q.query(), error);
}

bool storeDiscount(const QString& name, double zk, QSqlError* error)
{
    return runSql(QStringLiteral("UPDATE czyzd SET zk=? WHERE czy_name=?"), {zk, name}, error);
}

bool clearPassword(const QString& name, QSqlError* error)
{
    return runSql(QStringLiteral("UPDATE czyzd SET czy_pass=NULL WHERE czy_name=?"), {name}, error);
}

bool deleteOperator(const QString& name, QSqlError* error)
{
    return runSql(QStringLiteral("DELETE FROM czyzd WHERE czy_name=?"), {name}, error);
}

bool parseDiscount(const QString& text, double* value)
{
    const std::optional<double> v = typedDecimal(text);
    if (value)
        *value = v.value_or(0);
    // *value is set even when the discount is refused: 0 if the text cannot be read. The accepted
    // range is from 0 up to, but not including, 10, so 9.99 passes and 10 fails.
    return v && *v >= 0 && *v < 10;
}

AddResult addOperator(const QString& typedName, QString* storedName, QSqlError* error)
{
    // Login and every reader trim the name, so it is stored trimmed.
    const QString name = typedName.trimmed();
    if (storedName)
        *storedName = name;
    if (name.isEmpty())
        return AddResult::Empty;
    // Stored names are trimmed and compared without regard to case, so an existing "Bob" blocks "
    // bob ".
    CachedQuery found(
        QStringLiteral("SELECT count(*) FROM czyzd WHERE trim(czy_name)=? COLLATE NOCASE"), {name});
    if (!ran(found.query(), error))
        return AddResult::Failed;
    if (found.next() && found.value(0).toInt() > 0)
        return AddResult::Duplicate;
    // The four rights columns get a single blank. bbsc, czy_pass and zk are not written by this
    // insert.
    const QString blank = QStringLiteral(" ");
    CachedQuery q(QStringLiteral("INSERT INTO czyzd (czy_name, zhda, fjda, zwcl, xtgl) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {name, blank, blank, blank, blank});
    return ran(q.query(), error) ? AddResult::Added : AddResult::Failed;
}

QString storedPassword(const QString& operatorName, bool* found)
{
    CachedQuery q(QStringLiteral("SELECT czy_pass FROM czyzd "
                                 "WHERE trim(czy_name)=trim(?) COLLATE NOCASE"),
                  {operatorName});
    const bool has = q.next();
    if (found)
        *found = has;
    // An unknown operator and a Null password both give a single blank; only *found tells them
    // apart.
    if (!has || q.value(0).isNull())
        return QStringLiteral(" ");
    return q.value(0).toString();
}

bool oldPasswordMatches(const QString& typed, const QString& stored)
{
    return operatorPasswordMatches(typed, stored);
}

bool storePassword(const QString& operatorName, const QString& password, QSqlError* error)
{
    const QString hash = hashOperatorPassword(password);
    // An empty hash means hashing failed, and nothing is written in that case.
    if (hash.isEmpty()) {
        if (error)
            *error = passwordHashingError();
        return false;
    }
    // Every row whose trimmed name matches without regard to case gets the new hash.
    CachedQuery q(QStringLiteral("UPDATE czyzd SET czy_pass=? "
                                 "WHERE trim(czy_name)=trim(?) COLLATE NOCASE"),
                  {hash, operatorName});
    return ran(q.query(), error);
}

} // namespace velk
