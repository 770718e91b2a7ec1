#pragma once
// The sale report "Cash Sale": the invoices of a date range, one row each
// (number, date, time, QT number, order type, table, waiter, total, sales
// tax, service charge, discount, received), with the number of invoices and
// the sums of the amounts at the end. Its twelve detail boxes take the
// query's columns in order: InvNo, Dated, InvTime, QTNo, Orders, TableN,
// Waiter, Total, STS, SrCh, Disc, Rec.

#include "ReportLayout.h"

// The layout, one for the program; the report runner binds it afresh on
// every run.
ReportLayout &rptcashSale();
