/*
 * Table-driven Qt tests for the goods-code helpers: checkGoodsCode judges a typed code against
 * per-level lengths and lookups of stored codes, proposeNextCode suggests a code, leafMarks flags
 * catalogue rows, goodsGuard gives delete and code-lock rights, and GoodsSearch builds a
 * parameterised SQL condition. Each _data slot declares named columns and fills rows, and QTest
 * then runs the matching slot once per row, where QFETCH and QTEST read the columns by those same
 * names.
 */
#include "membersgoods/GoodsCatalogue.h"
#include "membersgoods/GoodsCodes.h"

#include <QTest>

using namespace velk;

// Needed so CodeLevels can be declared as a column with addColumn and streamed into newRow.
Q_DECLARE_METATYPE(velk::CodeLevels)

class TestGoodsCodes : public QObject {
    Q_OBJECT
private slots:
    void checkCode_data()
    {
        QTest::addColumn<CodeLevels>("levels");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored"); // codes in the catalogue
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("code");
        const CodeLevels one = CodeLevels::loaded();
        // Each entry is the length of one level, so the codes are 3 and 5 characters long in
        // total; the three-level set below gives totals of 2, 4 and 7.
        const CodeLevels two = CodeLevels::of({3, 2});
        const CodeLevels three = CodeLevels::of({2, 2, 3});
        struct Case {
            const char* name;
            CodeLevels levels;
            const char* typed;
            QStringList stored;
            const char* message;
            int level;
            const char* code;
        };
        // In the case "no parent", "12345" is 3+2 characters long, so it is level 2 and its parent
        // is "123". With nothing stored, the check names the level but sets a message. In "third
        // level without parent", the stored "12" is not the 4-character parent "1234".
        const Case cases[] = {
            {"one char", one, "1", {}, "商品长度应为3", 0, "1"},
            {"two chars", one, "12", {}, "商品长度应为3", 0, "12"},
            {"empty", one, "", {}, "商品长度应为3", 0, ""},
            {"level 1", one, "123", {}, "", 1, "123"},
            {"too long", one, "1234", {}, "编码长度超过定义总长度3", 0, "1234"},
            {"grown proposal", one, "0010", {}, "编码长度超过定义总长度3", 0, "0010"},
            {"letters allowed", one, "A1b", {}, "", 1, "A1b"},
            {"quote and percent", one, "'%_", {}, "", 1, "'%_"},
            {"blanks are no part of the code", one, " 12 ", {}, "商品长度应为3", 0, "12"},
            {"blanks trimmed", one, " 123 ", {}, "", 1, "123"},
            {"duplicate", one, "001", {"001"}, "商品编码重复！", 1, "001"},
            {"between levels", two, "1234", {}, "编码长度应为5", 0, "1234"},
            {"no parent", two, "12345", {}, "上级商品未定义！", 2, "12345"},
            {"parent stored", two, "12345", {"123"}, "", 2, "12345"},
            {"beyond two levels", two, "123456", {"123"}, "编码长度超过定义总长度5", 0, "123456"},
            {"second level of three", three, "12345", {}, "编码长度应为7", 0, "12345"},
            {"third level", three, "1234567", {"1234"}, "", 3, "1234567"},
            {"third level without parent",
             three,
             "1234567",
             {"12"},
             "上级商品未定义！",
             3,
             "1234567"},
        };
        // The UTF-8 literals are converted here because the struct holds plain char pointers.
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.levels << QString::fromUtf8(c.typed) << c.stored
                                  << QString::fromUtf8(c.message) << c.level
                                  << QString::fromUtf8(c.code);
    }
    void checkCode()
    {
        QFETCH(CodeLevels, levels);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        // Both lookups answer from the same stored list, so a single list feeds both the parent
        // cases and the duplicate case.
        const CodeCheck c = checkGoodsCode(
            typed, levels, [&](const QString& p) { return stored.contains(p); },
            [&](const QString& code) { return stored.contains(code); });
        QTEST(c.message, "message");
        QTEST(c.level, "level");
        QTEST(c.code, "code");
    }

    void proposal_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("001") << "001" << false << "002";
        QTest::newRow("003") << "003" << false << "004";
        // Only the final character is incremented, and its carry is not propagated into the
        // prefix. For "009", the prefix "00" is kept and 9+1 becomes "10", giving "0010". For
        // "019", the same rule gives "0110".
        QTest::newRow("009 grows") << "009" << false << "0010";
        QTest::newRow("019") << "019" << false << "0110";
        QTest::newRow("letter counts as 0") << "00A" << false << "001";
        QTest::newRow("one character unchanged") << "7" << false << "7";
        // When the catalogue is empty, the proposal is "1" whatever the base is.
        QTest::newRow("empty catalogue") << "" << true << "1";
        QTest::newRow("empty catalogue ignores the box") << "005" << true << "1";
    }
    void proposal()
    {
        QFETCH(QString, base);
        QFETCH(bool, empty);
        QTEST(proposeNextCode(base, empty), "proposed");
    }

    void leaves_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<bool>>("marks");
        QTest::newRow("none") << QStringList{} << QList<bool>{};
        QTest::newRow("one row") << QStringList{"001"} << QList<bool>{true};
        // In these rows, a code followed by a code that extends it is a group and is marked false;
        // a code followed by an unrelated code, and the last row, are marked true.
        QTest::newRow("group and child")
            << QStringList{"001", "001001", "002"} << QList<bool>{false, true, true};
        QTest::newRow("flat") << QStringList{"001", "002", "003"} << QList<bool>{true, true, true};
        QTest::newRow("last is a group's child")
            << QStringList{"001", "002", "00201"} << QList<bool>{true, false, true};
    }
    void leaves()
    {
        QFETCH(QStringList, codes);
        QTEST(leafMarks(codes), "marks");
    }

    void guard_data()
    {
        QTest::addColumn<bool>("leaf");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("deleteAllowed");
        QTest::addColumn<bool>("codeLocked");
        // Only an unused leaf may be deleted and keep its code editable; every other combination
        // locks the code.
        QTest::newRow("group") << false << false << false << true;
        QTest::newRow("used group") << false << true << false << true;
        QTest::newRow("used goods") << true << true << false << true;
        QTest::newRow("free goods") << true << false << true << false;
    }
    void guard()
    {
        QFETCH(bool, leaf);
        QFETCH(bool, used);
        const GoodsGuard g = goodsGuard(leaf, used);
        QTEST(g.deleteAllowed, "deleteAllowed");
        QTEST(g.codeLocked, "codeLocked");
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("terms"); // warehouse, from, to, name
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        // Blank terms add no clause and bind no value.
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << "" << QVariantList{};
        QTest::newRow("code up to 005")
            << QStringList{"", "", "005", ""} << "headcode<=?" << QVariantList{"005"};
        QTest::newRow("warehouse and name")
            << QStringList{"02", "", "", "可乐"} << "bm_sort=? COLLATE NOCASE and name=?"
            << QVariantList{"02", "可乐"};
        // Clauses join with "and" in the fixed order warehouse, from, to, name. The values are
        // bound exactly as typed, with no trimming or escaping.
        QTest::newRow("all, in order, as typed")
            << QStringList{"1", " 001", "009 ", "a'b%"}
            << "bm_sort=? COLLATE NOCASE and headcode>=? and headcode<=? and name=?"
            << QVariantList{"1", " 001", "009 ", "a'b%"};
    }
    void search()
    {
        QFETCH(QStringList, terms);
        const GoodsSearch s{terms[0], terms[1], terms[2], terms[3]};
        QVariantList values;
        QTEST(s.condition(&values), "condition");
        QTEST(values, "values");
        // isEmpty must agree with whether condition bound any value.
        QCOMPARE(s.isEmpty(), values.isEmpty());
    }
};

QTEST_MAIN(TestGoodsCodes)
#include "tst_goodscodes.moc"
