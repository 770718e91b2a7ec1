#pragma once
// The print settings as the main window's check marks hold them: which
// invoice layout prints ("On Laser Printer" checked: laser, else thermal) and
// whether invoices print directly without showing on screen. The main window
// keeps these in step with its menu entries; printing reads only these.

namespace PrintSettings {
// mnuPDirect: "Print Directly without showing on screen".
bool Direct();
void setDirect(bool on);
// mnuInvL: the laser invoice layout (else the thermal one).
bool Laser();
void setLaser(bool on);
} // namespace PrintSettings
