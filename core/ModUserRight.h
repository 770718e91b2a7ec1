#pragma once
// The signed-in user's rights: eight sections by five flags.
//
// Sections (UsrRight.Sect): 1 "Purchase", 2 "Sale Counter/ Invoice",
// 3 "Stock Issue", 4 "Menu Items", 5 "Bank", 6 "Master Tables", 7 "Employee",
// 8 "Extra". Flags: Acc1 "Account", SV "Save", Edt "Edit", Dlt "Delete",
// Rpt "Reports".
//
// What the flags gate (each window applies its own when it loads or resets):
//   Sect2Acc1  launcher Boton4 "Sale Report"; main menu mnuCashS "Cash Sale"
//              and mnuGrpW "Group Wise Sale" (set by the launcher's load);
//              invoice log WB2 "Cancel Invoice" (reset); sale report WB1
//              "Show List" and WB2 "Show Report" (reset)
//   Sect2SV    sale invoice WB1 "Save" (reset)
//   Sect2Edt   sale invoice Text10, the discount amount (reset); Edt of the
//              lines copied when an invoice is reopened; double-click and keys
//              on the line list MSD for lines whose Edt reads "False"
//   Sect6SV + Sect6Edt + Sect6Dlt + Sect6Rpt, all four:
//              launcher Boton5 "Master(Sale)" (load); invoice log DTP and
//              Label1 shown (load), the day listed (each listing), WB1
//              "Edit Invoice" shown (reset)
//   Sect6SV + Sect6Edt, both: data clearing WanButton2 "Clear Selected Data"
//              (load)
//   Sect6SV    master data Save buttons: WanButton1, 6, 7, 12, 19, 23 (reset)
//   Sect6Edt   master data Edit buttons: WanButton15, 16, 17, 18, 22, 26
//   Sect6Dlt   master data Delete buttons: WanButton4, 9, 11, 14, 21, 25
//   Sect6Rpt   master data WanButton2, Print of the menu item list
// Every other flag is stored and edited only.

#define TABREL_RIGHTS_SECTION(n) bool Sect##n##Acc1 = false, Sect##n##SV = false, Sect##n##Edt = false, \
                                      Sect##n##Dlt = false, Sect##n##Rpt = false;

struct UserRightsTable {
    TABREL_RIGHTS_SECTION(1)
    TABREL_RIGHTS_SECTION(2)
    TABREL_RIGHTS_SECTION(3)
    TABREL_RIGHTS_SECTION(4)
    TABREL_RIGHTS_SECTION(5)
    TABREL_RIGHTS_SECTION(6)
    TABREL_RIGHTS_SECTION(7)
    TABREL_RIGHTS_SECTION(8)

    // Flag by section (1..8) and column (0 Acc1, 1 SV, 2 Edt, 3 Dlt, 4 Rpt).
    bool &at(int sect, int column);
    bool at(int sect, int column) const;

    // The gates that need several flags.
    bool allMasterRights() const { return Sect6SV && Sect6Edt && Sect6Dlt && Sect6Rpt; }
    bool mayClearData() const { return Sect6SV && Sect6Edt; }
};
#undef TABREL_RIGHTS_SECTION

// The rights column names in their order within a section.
inline constexpr const char *RightColumns[5] = {"Acc1", "SV", "Edt", "Dlt", "Rpt"};

// The signed-in user's rights; all false at start, written only by UserRights.
extern UserRightsTable CurRights;

// Replaces CurRights with the rows of user UID, taken in ascending Sect: the
// first row fills section 1, the next section 2, and so on; a non-zero flag
// is granted. A user without rows leaves CurRights as it was. A user with
// fewer than eight rows gets the sections the rows give and the rest false.
void UserRights(int UID);
