// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault.h"

Fault Fault::system(int error_number) {
    Fault fault;
    fault.detail = qt_error_string(error_number);
    return fault;
}

Fault Fault::system(const std::error_code& error) {
    Fault fault;
    fault.detail = QString::fromLocal8Bit(error.message());
    return fault;
}
