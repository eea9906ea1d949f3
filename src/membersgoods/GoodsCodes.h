#pragma once
// The rules of the hierarchical goods codes, without the database: the level table, the check
// of a typed code, the next-code proposal, the leaf marks and the in-use guard. The catalogue
// (GoodsCatalogue) asks the database what these rules need to know.

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

namespace velk {

// Entry 0 is the number of levels n, entries 1..7 the characters each level adds.
struct CodeLevels {
    int entries[8] = {1, 3, 0, 0, 0, 0, 0, 0};

    // The table the catalogue window loads: one level of three characters.
    static CodeLevels loaded() { return {}; }
    static CodeLevels of(std::initializer_list<int> widths);

    int count() const { return entries[0]; }
    int width(int level) const { return level >= 1 && level <= 7 ? entries[level] : 0; }
    // L(k): the length of a code of level k; L(0) = 0.
    int cumulative(int level) const;
    int total() const { return cumulative(count()); }
    // The level whose codes have this length, 0 when none.
    int levelOfLength(int length) const;
};

struct CodeCheck {
    QString message; // empty: the code passes
    QString code;    // the code as checked (trimmed)
    int level = 0;   // the level found (0 when the check failed before it was known)
    bool ok() const { return message.isEmpty(); }
};

// sphao_chec. The typed code is trimmed first. parentExists is asked for the parent of a code
// below level 1; heldByOther (asked only when given) whether another stored row has the code.
CodeCheck checkGoodsCode(const QString& typed, const CodeLevels& levels,
                         const std::function<bool(const QString&)>& parentExists,
                         const std::function<bool(const QString&)>& heldByOther = {});

// spbm_add: the next code after base. The last character becomes its leading number + 1
// (003 -> 004, 009 -> 0010, 00A -> 001); a one-character base is proposed unchanged; an empty
// catalogue starts at "1".
QString proposeNextCode(const QString& base, bool catalogueEmpty);

// zzbj for codes in code order: a code followed by a longer one is a group (false); the rest,
// the last included, are leaves (true).
QList<bool> leafMarks(const QStringList& sortedCodes);

// use_check: what the current row allows.
struct GoodsGuard {
    bool deleteAllowed = true; // the toolbar's "Dele"
    bool codeLocked = false;   // the code box and the warehouse box
};
GoodsGuard goodsGuard(bool leaf, bool used);

} // namespace velk
