// The default settings screen's printing switches, wired to the print menu and
// the output stream.
#pragma once

#include "printing/print_menu.h"
#include "printing/printer_output.h"
#include "setup/print_settings.h"

namespace qv {

class PrintSettingsLink final : public PrintSettings {
public:
    PrintSettingsLink(PrintMenu& menu, PrinterOutput& output) : menu_(menu), output_(output) {}
    void toggleHeader() override { menu_.toggleHeader(); }
    void cycleOutputTarget() override { output_.cycleOutputTarget(); }
    void editDeviceName() override { output_.editDeviceName(); }

private:
    PrintMenu& menu_;
    PrinterOutput& output_;
};

}  // namespace qv
