#pragma once
// The menu list "List of Menu Items": every menu item with its code, name,
// cost, sale rate and category, one row each, with the number of items at
// the end. Its five detail boxes take the query's five columns in order:
// MCode, MName, Cost, SPrice, CategName.

#include "ReportLayout.h"

// The layout, one for the program; the report runner binds it afresh on
// every run.
ReportLayout &rptMenuItems();
