#pragma once
// The laser invoice "Invoice": the business's heading, the invoice's number,
// date, table, time, order type and shift, one row per invoice line (S#,
// item, quantity, rate, amount), and the footer with the totals, the sales
// tax, service charge and discount lines and the net payable. Its five
// detail boxes take the query's columns in order: SNO, MName, Qty, STP, Net.
//
// Labels that a print writes: Label24 (number), Label25 (table), Label26
// (order type), Label27 (date), Label28 (time), Label29 (shift), Label7
// (sales tax), Label10 (service charge), Label12 (discount), Label14 (net
// payable); the pairs Label2/Label7, Label3/Label10 and Label11/Label12 are
// shown or hidden together.

#include "ReportLayout.h"

// The layout, one for the program; every print rewrites its labels.
ReportLayout &rptInvL();
