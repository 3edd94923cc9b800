// Float helpers and the two conversions to integers that the system uses throughout: Round (to the
// nearest, ties to even) and truncation toward zero. They do not depend on the thread's rounding
// modes, so any thread may call them under any x87 word or SSE setting.
#pragma once

namespace orv {

// Ties to even. A value beyond the 32-bit range saturates to it, NaN gives 0.
int Round(double X);
// Toward zero. A value beyond the 32-bit range saturates to it, NaN gives 0.
int TruncToInt(double X);

float Min3F(float A, float B, float C);
float Max3F(float A, float B, float C);
// -1 or 1 by the sign bit; 0 for +0 and -0.
int SignF(float X);
// Sine and cosine of Angle in radians.
void SinCosF(float Angle, float& Sin, float& Cos);

}  // namespace orv
