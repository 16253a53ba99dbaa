// Average breach width and failure (formation) time by the published
// relations for embankment dams, in SI units as published.
#pragma once

#include "breach/breach_units.h"

namespace flumex {

// Froehlich (2008): B = 0.27 Ko Vw^0.32 hb^0.04 (m), Ko 1.3 for overtopping,
// 1.0 otherwise.
double Froehlich2008Width(double Vw_m3, double hb_m, FailureMode mode);

// Froehlich (2008): tf = 63.2 sqrt(Vw / (g hb^2)) (s).
double Froehlich2008Time_s(double Vw_m3, double hb_m);

// Von Thun & Gillette (1990): B = 2.5 hw + Cb (m), Cb by reservoir volume
// (VonThunGilletteCb).
double VonThunGillette1990Width(double Vw_m3, double hw_m);

// Von Thun & Gillette (1990): Cb = 6.1, 18.3, 42.7 or 54.9 m for volumes
// below 1.23, 1.23 to 6.17, 6.17 to 12.3 and above 12.3 million m3. A volume
// on a class boundary takes the larger class.
double VonThunGilletteCb(double Vw_m3);

// Von Thun & Gillette (1990): tf = 0.015 hw (h) for highly erodible
// embankments, tf = 0.020 hw + 0.25 (h) for erosion resistant ones.
double VonThunGillette1990ErodibleTime_h(double hw_m);
double VonThunGillette1990ResistantTime_h(double hw_m);

// Xu & Zhang (2009): Bave / hb = 0.787 (hd/hr)^0.133 (Vw^(1/3)/hw)^0.652 e^(B3),
// hr = 15 m.
double XuZhang2009Width(double Vw_m3, double hw_m, double hb_m, double hd_m, DamMaterial material,
                        FailureMode mode, Erodibility erodibility);

// Xu & Zhang (2009): Tf / Tr = 0.304 (hd/hr)^0.707 (Vw^(1/3)/hw)^1.228 e^(B5),
// Tr = 1 h.
double XuZhang2009Time_h(double Vw_m3, double hw_m, double hd_m, DamMaterial material,
                         FailureMode mode, Erodibility erodibility);

}  // namespace flumex
