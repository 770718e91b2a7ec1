/*
 * Works out an invoice's amount due, checks each of its figures against what can be stored, and
 * keeps the stored row so that the shown invoice can be compared with it.
 */
#include "InvoiceState.h"

#include "SalesValues.h"

Decimal InvoiceValues::amountDue() const
{
    return AmountDue(total, salesTax, serviceCharge, discount);
}

void InvoiceValues::checkAmounts() const
{
    AmountToStore(total, QStringLiteral("The invoice total"));
    AmountToStore(salesTax, QStringLiteral("The sales tax"));
    AmountToStore(serviceCharge, QStringLiteral("The service charge"));
    // The net is checked as well as its parts, since each part may fit while their sum does not.
    AmountToStore(net(), QStringLiteral("The net total"));
    AmountToStore(discount, QStringLiteral("The discount"));
    // The amount due is checked last, after the discount has been taken off the net.
    AmountToStore(amountDue(), QStringLiteral("The amount due"));
}

std::optional<int> InvoiceState::storedNo() const
{
    return m_row ? std::optional<int>(m_row->invNo) : std::nullopt;
}

bool InvoiceState::unsaved(const InvoiceValues &shown) const
{
    // With no stored row there is nothing to compare against, so only the presence of lines
    // decides.
    if (!m_row)
        return !shown.lines.empty();
    return !(shown == m_row->values);
}

void InvoiceState::paid()
{
    // Without a stored row, paying or moving has nothing to update, and the invoice stays new.
    if (m_row)
        m_row->locked = false;
}

void InvoiceState::movedTo(int table)
{
    if (m_row)
        m_row->values.table = table;
}
