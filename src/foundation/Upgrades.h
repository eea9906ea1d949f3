#pragma once

#include <QString>
#include <functional>

class QSqlError;

namespace velk {

// Changes the program makes to an older database file. Each works on a file that lacks what it
// adds, changes nothing on a file that has it, and fills defaults only into what it just added.

// Reminder minutes of a hall table.
void ensureZhdyReminderColumn();
// Billing unit, minimum minutes and table card of a hall table; true when any was added.
// A newly added billing unit becomes 15 and minimum 60; a new table card stays empty.
bool ensureZhdyRuleColumns();
// The operator's maximum discount; a newly added column is filled with 0. True when it was added.
bool ensureOperatorDiscountColumn();
// The tariff-plan table, made from table 1's periods as plan "标准方案1" of kind "标准" when
// missing; a plan table without the name or kind column gets it, filled with these.
void ensureTariffPlanTable();
// The indexes of the reports: the settled rows not yet closed by the day close, which the shift
// close and the day close read, and the period sums of the analyses; false, with the error, when
// one cannot be made.
bool ensureReportIndexes(QSqlError* error = nullptr);
// The per-goods daily summaries of the voucher rows with their running totals and the triggers
// that keep them, made and filled from the rows in one transaction when missing (in place of the
// monthly summaries of older files), or given the folded key of their index when made before it,
// and the goods' money date (ensureGoodsMoneyDate) with the triggers that follow it; false, with
// the error and the file as it was, when that fails. Part of ensureReportIndexes.
bool ensureStockSummary(QSqlError* error = nullptr);
// The business date a settled goods row was paid on (ckv_zc.jzrc), with its index and the stored
// query of settled sales counting on it, and the summaries' triggers when the file has them, in
// one transaction; rows settled before stay empty and count on their voucher date. False, with
// the error and the file as it was, when that fails.
bool ensureGoodsMoneyDate(QSqlError* error = nullptr);
// Whether the file has the daily summaries with their folded key.
bool stockSummaryKeyed();

// Runs upgrade unless the file records it as done under name, and records it when it succeeds;
// false when it failed (it runs again next time).
bool upgradeOnce(const QString& name, const std::function<bool()>& upgrade);
// The upgrades of an older file that read whole tables (the passwords as typed, hashed), each
// run once in the life of the file.
void runOneTimeUpgrades();

} // namespace velk
