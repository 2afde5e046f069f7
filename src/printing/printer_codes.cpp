/*
 * Copies one settings slot behind whatever out already holds, so several sequences can be queued
 * in a row.
 */
#include "printing/printer_codes.h"

namespace qv {

void appendPrinterCode(const SettingsRecord& settings, PrinterCode which,
                       std::vector<std::uint8_t>& out) {
    const auto slot = settings.printerCode(which);
    for (std::size_t i = 0; i < kMaxCodesSent && slot[i] != kCodeEndMark; ++i) {
        out.push_back(slot[i]);
    }
}

}  // namespace qv
