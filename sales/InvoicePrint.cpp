#include "InvoicePrint.h"

void PrintInvoice(int InvNo, const InvoiceHeaderTexts &header)
{
    Q_UNUSED(InvNo);
    Q_UNUSED(header);
}
