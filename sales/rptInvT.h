#pragma once
// The thermal invoice "Invoice", a narrow receipt: the business's heading,
// the invoice's number, date, table, time, type and shift, one row per
// invoice line (item, quantity, rate, amount; no line number), the totals,
// and the business's address and numbers at the foot. Its four detail boxes
// take the query's columns in order: MName, Qty, STP, Net. It prints on an
// 80 mm roll, each page as long as what it holds.
//
// It carries the same value labels as the laser invoice (see rptInvL.h).

#include "ReportLayout.h"

// The layout, one for the program; every print rewrites its labels.
ReportLayout &rptInvT();
