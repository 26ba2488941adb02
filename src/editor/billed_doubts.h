// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/log_check.h"
#include "logfile/billing_record.h"

#include <QByteArrayView>
#include <QList>

// The entries of each bill in `record` that stand in `original` as they were
// billed and no longer in `edited`: changed or deleted by this edit, and so a
// bill already sent that no longer matches the log. A doubt per bill, naming
// its first such entry as billed; what differed before the edit is not asked
// about again.
QList<Doubt> billed_doubts(const BillingRecord& record, QByteArrayView original,
                           QByteArrayView edited);
