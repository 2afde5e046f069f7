// The printing side's switches that the default settings screen flips; the
// composition root wires them to the print menu and the output.
#pragma once

namespace qv {

class PrintSettings {
public:
    virtual ~PrintSettings() = default;
    virtual void toggleHeader() = 0;
    // Lpt1, Lpt2, the named device, Lpt1 ...
    virtual void cycleOutputTarget() = 0;
    virtual void editDeviceName() = 0;
};

}  // namespace qv
