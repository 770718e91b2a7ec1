#include "PrintSettings.h"

namespace PrintSettings {
namespace {
// Until the launcher reads the workstation's settings: view on screen, laser.
bool direct = false;
bool laser = true;
} // namespace

bool Direct() { return direct; }
void setDirect(bool on) { direct = on; }
bool Laser() { return laser; }
void setLaser(bool on) { laser = on; }
} // namespace PrintSettings
