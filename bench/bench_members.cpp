// The member list opened on 50,000 cards, and one card edit saved. Prints the medians.

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "membersgoods/MemberAccounts.h"
#include "membersgoods/MemberListModel.h"
#include "membersgoods/ui/Form_hyzl.h"

#include "BenchHall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;

namespace {

// Expects a non-empty vector. For an even count it takes the upper middle value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& v)
{
    // Prints the median, the smallest and the largest of the timings, so it needs at least one of
    // them.
    std::printf("%-34s median %.3f ms over %zu runs (min %.3f, max %.3f)\n", what, median(v),
                v.size(), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

} // namespace

int main(int argc, char* argv[])
{
    bench::headlessWindows();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    if (!bench::startFresh(path))
        return 1;
    // A fixed clock, so every run of the bench sees the same current time.
    Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));

    QElapsedTimer build;
    build.start();
    {
        Transaction t;
        // Cards get ten-digit numbers padded with zeros, 0000000001 to 0000050000, so the list's
        // last card is 0000050000, as the check at 801 expects. The commit is only tried after the
        // insert has succeeded.
        if (!bench::run(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 50000) "
                "INSERT INTO user_lb (khao, yhm, mm, xb, klx, zt, zk, yk, js, jslj, jelj, "
                "yxrc, jbr, bz, hybj, khrc) "
                "SELECT printf('%010d', i), '会员' || i, '1', '男', "
                "CASE i % 3 WHEN 0 THEN '优惠卡' WHEN 1 THEN '现金卡' ELSE '现金优惠卡' END, "
                "'正常', 0, (i % 500) + 0.5, 0, i % 40, (i % 900) * 1.25, '2028-01-01', "
                "'小王', '', 1, date('2021-01-01', '+' || (i % 1800) || ' days') FROM n") ||
            !t.commit())
            return 1;
    }
    std::printf("%d cards made in %.1f s\n",
                scalar(QStringLiteral("SELECT count(*) FROM user_lb")).toInt(),
                build.elapsed() / 1000.0);

    // The window made, its list read, shown on its last card and painted.
    std::vector<double> shown;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        // Each of the 30 windows is new. Grabbing the grid's viewport forces it to paint, so the
        // paint is inside the timing.
        auto* w = new Form_hyzl;
        w->show();
        w->grid()->viewport()->grab();
        shown.push_back(t.nsecsElapsed() / 1e6);
        if (w->currentKhao() != QStringLiteral("0000050000")) {
            std::fprintf(stderr, "list not on its last card: %s\n", qPrintable(w->currentKhao()));
            return 1;
        }
        delete w;
    }

    // The list read again with the selected card found, as after every change.
    Form_hyzl list;
    list.show();
    std::vector<double> reread;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        list.refresh();
        list.grid()->viewport()->grab();
        reread.push_back(t.nsecsElapsed() / 1e6);
    }

    // One edit saved: a card in the middle of the list renamed.
    std::vector<double> save;
    for (int i = 0; i < 200; ++i) {
        // Padded to ten digits, so i = 0 gives 0000025000, a card in the middle of the 50,000.
        const QString khao = QStringLiteral("%1").arg(25000 + i, 10, 10, QLatin1Char('0'));
        // Loading the card is outside the timer; only saveMemberCard is measured.
        auto form = loadMemberCard(khao);
        if (!form)
            return 1;
        form->box[BoxYhm] = QStringLiteral("改名%1").arg(i);
        QElapsedTimer t;
        t.start();
        const CardSaveResult r = saveMemberCard(*form, khao, session().yyDate, session().czyName);
        save.push_back(t.nsecsElapsed() / 1e6);
        if (!r.outcome.isOk()) {
            std::fprintf(stderr, "save failed: %s %s\n", qPrintable(r.outcome.text),
                         qPrintable(r.outcome.error.text()));
            return 1;
        }
    }

    report("member list shown (50,000 cards):", shown);
    report("member list read again:", reread);
    report("one card edit saved:", save);
    return 0;
}
