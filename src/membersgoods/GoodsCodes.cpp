/*
 * Implements the hierarchical goods-code rules with no database access. A CodeLevels table holds
 * the number of levels and the characters each level adds, and from it come the code length of
 * each level. checkGoodsCode checks a typed code's length against those lengths, then asks its
 * callbacks whether the parent exists and whether another row holds the code. proposeNextCode
 * raises the last character of a base code. leafMarks marks groups and leaves over codes in code
 * order, and goodsGuard turns a row's marks into what the window allows.
 */
#include "membersgoods/GoodsCodes.h"

#include "foundation/VbText.h"

#include <QStringList>

namespace velk {

// Widths past the seventh are dropped and unused entries stay 0; for example, of({2, 3}) gives
// entries {2, 2, 3, 0, …}, so cumulative(2) is 5.
CodeLevels CodeLevels::of(std::initializer_list<int> widths)
{
    CodeLevels l;
    for (int& e : l.entries)
        e = 0;
    int i = 1;
    for (int w : widths)
        if (i <= 7)
            l.entries[i++] = w;
    l.entries[0] = i - 1;
    return l;
}

int CodeLevels::cumulative(int level) const
{
    int sum = 0;
    for (int k = 1; k <= level && k <= 7; ++k)
        sum += entries[k];
    return sum;
}

int CodeLevels::levelOfLength(int length) const
{
    for (int k = 1; k <= count(); ++k)
        if (cumulative(k) == length)
            return k;
    return 0;
}

CodeCheck checkGoodsCode(const QString& typed, const CodeLevels& levels,
                         const std::function<bool(const QString&)>& parentExists,
                         const std::function<bool(const QString&)>& heldByOther)
{
    CodeCheck c;
    // Blanks around a code would be measured but not stored alike; they are no part of it.
    c.code = typed.trimmed();
    const int len = int(c.code.size());
    if (len < levels.width(1)) {
        c.message = QStringLiteral("商品长度应为") + QString::number(levels.width(1));
        return c;
    }
    for (int i = 1; i <= levels.count() - 1; ++i) {
        const int s = levels.cumulative(i);
        // A length that falls strictly between two level lengths is refused and the message names
        // the next level's length; with widths {2, 3}, a 3-character code gives s = 2 and 2 < 3 <
        // 5, so the message asks for 5.
        if (s < len && len < s + levels.width(i + 1)) {
            c.message = QStringLiteral("编码长度应为") + QString::number(s + levels.width(i + 1));
            return c;
        }
    }
    if (len > levels.total()) {
        c.message = QStringLiteral("编码长度超过定义总长度") + QString::number(levels.total());
        return c;
    }
    c.level = levels.levelOfLength(len);
    if (c.level > 1) {
        // The parent is the code without the characters its own level adds; with widths {2, 3},
        // "01002" is level 2 and its parent is "01".
        const QString parent = c.code.left(len - levels.width(c.level));
        if (!parentExists || !parentExists(parent)) {
            c.message = QStringLiteral("上级商品未定义！");
            return c;
        }
    }
    if (heldByOther && heldByOther(c.code)) {
        c.message = QStringLiteral("商品编码重复！");
        return c;
    }
    return c;
}

QString proposeNextCode(const QString& base, bool catalogueEmpty)
{
    if (catalogueEmpty)
        return QStringLiteral("1");
    if (base.size() <= 1)
        return base;
    // Only the last character is raised: "009" ends in 9, so it gives "00" + "10" = "0010".
    const double n = leadingNumber(base.right(1));
    return base.left(base.size() - 1) + QString::number(qint64(n) + 1);
}

QList<bool> leafMarks(const QStringList& sortedCodes)
{
    QList<bool> marks;
    for (int i = 0; i < sortedCodes.size(); ++i)
        marks << !(i + 1 < sortedCodes.size() && sortedCodes[i + 1].size() > sortedCodes[i].size());
    return marks;
}

GoodsGuard goodsGuard(bool leaf, bool used)
{
    // A group, or goods already used, can't be deleted and has its code locked.
    if (!leaf || used)
        return {false, true};
    return {true, false};
}

} // namespace velk
